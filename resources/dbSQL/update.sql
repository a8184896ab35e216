# Brings the database of an account set made by an older release to this release's schema.
# Runs on every account set at each update, also on sets that are already current and again
# after a run that was stopped: every statement leaves a database that already has its change
# as it is. Widths of code columns are written as in a new database; the update program puts
# each database's own widths in before a statement runs. Each statement ends with ; and CR LF.

# Batches given back by reversals of issues.
create table if not exists `batchreturn` (`ReturnVoucherNO` varchar(12) NOT NULL DEFAULT '', `OutVoucherNO` varchar(12) NOT NULL DEFAULT '', `NO` int(11) NOT NULL DEFAULT 0, `ID` int(11) NOT NULL DEFAULT 0, `Quantity` decimal(48,8) DEFAULT 0, `VoucherName` varchar(20) NOT NULL DEFAULT '', KEY `ReturnVoucherNO` (`ReturnVoucherNO`,`VoucherName`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
# Created at sign-in by earlier releases with voucher numbers of 12 whatever the set's width.
alter table `batchreturn` modify `ReturnVoucherNO` varchar(12) NOT NULL DEFAULT '', modify `OutVoucherNO` varchar(12) NOT NULL DEFAULT '';
# The goods column Specification was named Model by some earlier releases.
alter table `wz` change column if exists `Model` `Specification` varchar(50) DEFAULT NULL;
# Tables without a natural key carry a surrogate one: a replicating server refuses or crawls over keyless tables.
alter table `attachments_inbox` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `attachments_outbox` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `other_contact_supplier` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `other_contact_customer` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `batchtrace` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `batchreturn` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `sup_wz` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `deridez` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `other_account_supplier` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `other_account_customer` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
alter table `other_contact_ourcompany` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;
# Cost layers are read through an index of the open ones, so that a goods' drawn history does not slow its postings.
alter table `rkd` add column if not exists `LayerOpen` tinyint(1) GENERATED ALWAYS AS (`Quantity` > `QuantityOut` and `NoGettingPrice` = 0) VIRTUAL, add index if not exists `OpenLayers` (`PartNumber`,`WarehouseCode`,`PositionCode`,`LayerOpen`);
alter table `pur_in` add column if not exists `LayerOpen` tinyint(1) GENERATED ALWAYS AS (`Quantity` > `QuantityOut` and `NoGettingPrice` = 0) VIRTUAL, add index if not exists `OpenLayers` (`PartNumber`,`WarehouseCode`,`PositionCode`,`LayerOpen`);
alter table `dhd` add column if not exists `LayerOpen` tinyint(1) GENERATED ALWAYS AS (`Quantity` > `QuantityOut` and `NoGettingPrice` = 0) VIRTUAL, add index if not exists `OpenLayers` (`PartNumber`,`TargetWarehouse`,`TargetPosition`,`LayerOpen`);
# The period claims: one workstation of the account set runs a period operation at a time, also on a cluster.
create table if not exists `periodclaim` (`AccountSet` varchar(64) NOT NULL DEFAULT '', `Holder` varchar(128) NOT NULL DEFAULT '', `ClaimedAt` datetime DEFAULT NULL, PRIMARY KEY (`AccountSet`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
# The posting turn: on a cluster a posting refused again and again at commit runs alone.
create table if not exists `postingturn` (`id` int(11) NOT NULL DEFAULT 1, `Holder` varchar(128) NOT NULL DEFAULT '', `ClaimedAt` datetime DEFAULT NULL, PRIMARY KEY (`id`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
# The cashier terminal of a sales delivery, written by an outside point of sale and filtered by the sales reports.
alter table `xsdhz` add column if not exists `posno` varchar(20) DEFAULT NULL;
# The points statement finds the deliveries of a posting month that moved points within the date key itself.
set @points_key = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='xsdhz' and INDEX_NAME='KeepingAccountDate' and COLUMN_NAME='IncPoints'), 'do 0', 'alter table `xsdhz` drop index if exists `KeepingAccountDate`, add index `KeepingAccountDate` (`KeepingAccountDate`,`IncPoints`)');
prepare points_key from @points_key;
execute points_key;
deallocate prepare points_key;
