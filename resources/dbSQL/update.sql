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
# Document lines carry their posted header's moment and date, so that the history reports find a goods' latest documents by a key. They are filled from the headers once, before their key is made.
alter table `pur_in` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @pur_in_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='pur_in' and INDEX_NAME='LastDates'), 'do 0', 'update `pur_in` l join `pur_inhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`WarehouseInDate`)');
prepare pur_in_posted from @pur_in_posted;
execute pur_in_posted;
deallocate prepare pur_in_posted;
alter table `pur_in` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`);
alter table `rkd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @rkd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='rkd' and INDEX_NAME='LastDates'), 'do 0', 'update `rkd` l join `rkdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`WarehouseInDate`)');
prepare rkd_posted from @rkd_posted;
execute rkd_posted;
deallocate prepare rkd_posted;
alter table `rkd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`);
alter table `ckd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @ckd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='ckd' and INDEX_NAME='LastDates'), 'do 0', 'update `ckd` l join `ckdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`WarehouseOutDate`)');
prepare ckd_posted from @ckd_posted;
execute ckd_posted;
deallocate prepare ckd_posted;
alter table `ckd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`);
alter table `xsd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @xsd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='xsd' and INDEX_NAME='LastDates'), 'do 0', 'update `xsd` l join `xsdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`SaleDate`)');
prepare xsd_posted from @xsd_posted;
execute xsd_posted;
deallocate prepare xsd_posted;
alter table `xsd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`);
alter table `dhd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @dhd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='dhd' and INDEX_NAME='LastDates'), 'do 0', 'update `dhd` l join `dhdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`TransferDate`)');
prepare dhd_posted from @dhd_posted;
execute dhd_posted;
deallocate prepare dhd_posted;
alter table `dhd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`);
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
