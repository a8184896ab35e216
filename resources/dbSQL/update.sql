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
# Document lines carry their posted header's moment and date, so that the history reports find a goods' latest documents and sum its history by a key that holds the places and figures. They are filled from the headers once, before their key is made; a key made by an earlier release without the figures is made again.
alter table `pur_in` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @pur_in_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='pur_in' and INDEX_NAME='LastDates'), 'do 0', 'update `pur_in` l join `pur_inhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`WarehouseInDate`)');
prepare pur_in_posted from @pur_in_posted;
execute pur_in_posted;
deallocate prepare pur_in_posted;
alter table `pur_in` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`NoTaxAmount`);
set @pur_in_figures = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='pur_in' and INDEX_NAME='LastDates' and COLUMN_NAME='Quantity'), 'do 0', 'alter table `pur_in` drop index `LastDates`, add index `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`NoTaxAmount`)');
prepare pur_in_figures from @pur_in_figures;
execute pur_in_figures;
deallocate prepare pur_in_figures;
alter table `rkd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @rkd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='rkd' and INDEX_NAME='LastDates'), 'do 0', 'update `rkd` l join `rkdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`WarehouseInDate`)');
prepare rkd_posted from @rkd_posted;
execute rkd_posted;
deallocate prepare rkd_posted;
alter table `rkd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`Amount`);
set @rkd_figures = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='rkd' and INDEX_NAME='LastDates' and COLUMN_NAME='Quantity'), 'do 0', 'alter table `rkd` drop index `LastDates`, add index `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`Amount`)');
prepare rkd_figures from @rkd_figures;
execute rkd_figures;
deallocate prepare rkd_figures;
alter table `ckd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @ckd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='ckd' and INDEX_NAME='LastDates'), 'do 0', 'update `ckd` l join `ckdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`WarehouseOutDate`)');
prepare ckd_posted from @ckd_posted;
execute ckd_posted;
deallocate prepare ckd_posted;
alter table `ckd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`Amount`);
set @ckd_figures = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='ckd' and INDEX_NAME='LastDates' and COLUMN_NAME='Quantity'), 'do 0', 'alter table `ckd` drop index `LastDates`, add index `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`Amount`)');
prepare ckd_figures from @ckd_figures;
execute ckd_figures;
deallocate prepare ckd_figures;
alter table `xsd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @xsd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='xsd' and INDEX_NAME='LastDates'), 'do 0', 'update `xsd` l join `xsdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`SaleDate`)');
prepare xsd_posted from @xsd_posted;
execute xsd_posted;
deallocate prepare xsd_posted;
alter table `xsd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`CostAmount`);
set @xsd_figures = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='xsd' and INDEX_NAME='LastDates' and COLUMN_NAME='Quantity'), 'do 0', 'alter table `xsd` drop index `LastDates`, add index `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`WarehouseCode`,`PositionCode`,`Quantity`,`CostAmount`)');
prepare xsd_figures from @xsd_figures;
execute xsd_figures;
deallocate prepare xsd_figures;
alter table `dhd` add column if not exists `PostedAt` datetime DEFAULT NULL, add column if not exists `DocDate` datetime DEFAULT NULL;
set @dhd_posted = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='dhd' and INDEX_NAME='LastDates'), 'do 0', 'update `dhd` l join `dhdhz` h on h.`VoucherNO`=l.`VoucherNO` set l.`PostedAt`=h.`KeepingAccountDate`,l.`DocDate`=if(h.`KeepingAccountDate` is null,null,h.`TransferDate`)');
prepare dhd_posted from @dhd_posted;
execute dhd_posted;
deallocate prepare dhd_posted;
alter table `dhd` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`SourceWarehouse`,`SourcePosition`,`TargetWarehouse`,`TargetPosition`,`Quantity`,`Amount`);
set @dhd_figures = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='dhd' and INDEX_NAME='LastDates' and COLUMN_NAME='Quantity'), 'do 0', 'alter table `dhd` drop index `LastDates`, add index `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,`SourceWarehouse`,`SourcePosition`,`TargetWarehouse`,`TargetPosition`,`Quantity`,`Amount`)');
prepare dhd_figures from @dhd_figures;
execute dhd_figures;
deallocate prepare dhd_figures;
# The open lines of orders and out requests are read with their goods from their key alone.
set @purchaseorder_open = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='purchaseorder' and INDEX_NAME='RemainingQuantity' and COLUMN_NAME='PartNumber'), 'do 0', 'alter table `purchaseorder` drop index if exists `RemainingQuantity`, add index `RemainingQuantity` (`RemainingQuantity`,`PartNumber`)');
prepare purchaseorder_open from @purchaseorder_open;
execute purchaseorder_open;
deallocate prepare purchaseorder_open;
set @order_open = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='order' and INDEX_NAME='RemainingQuantity' and COLUMN_NAME='PartNumber'), 'do 0', 'alter table `order` drop index if exists `RemainingQuantity`, add index `RemainingQuantity` (`RemainingQuantity`,`PartNumber`)');
prepare order_open from @order_open;
execute order_open;
deallocate prepare order_open;
set @outreq_open = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='outreq' and INDEX_NAME='RemainingQuantity' and COLUMN_NAME='PartNumber'), 'do 0', 'alter table `outreq` drop index if exists `RemainingQuantity`, add index `RemainingQuantity` (`RemainingQuantity`,`PartNumber`)');
prepare outreq_open from @outreq_open;
execute outreq_open;
deallocate prepare outreq_open;
set @productionorder_open = if(exists(select 1 from information_schema.STATISTICS where TABLE_SCHEMA=database() and TABLE_NAME='productionorder' and INDEX_NAME='RemainingQuantity' and COLUMN_NAME='PartNumber'), 'do 0', 'alter table `productionorder` drop index if exists `RemainingQuantity`, add index `RemainingQuantity` (`RemainingQuantity`,`PartNumber`)');
prepare productionorder_open from @productionorder_open;
execute productionorder_open;
deallocate prepare productionorder_open;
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
