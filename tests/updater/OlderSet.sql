# What an account set made by the oldest creation script still in use lacks: the test makes
# such a set from a new one by running these statements. Every later addition to stock.sql
# (which update.sql also makes) gets its undoing here.
drop table if exists `batchreturn`;
alter table `wz` rename column `Specification` to `Model`;
alter table `rkd` drop index `OpenLayers`, drop column `LayerOpen`;
alter table `pur_in` drop index `OpenLayers`, drop column `LayerOpen`;
alter table `dhd` drop index `OpenLayers`, drop column `LayerOpen`;
alter table `xsdhz` drop index `KeepingAccountDate`, add index `KeepingAccountDate` (`KeepingAccountDate`);
alter table `pur_in` drop index `LastDates`, drop column `PostedAt`, drop column `DocDate`;
alter table `rkd` drop index `LastDates`, drop column `PostedAt`, drop column `DocDate`;
alter table `ckd` drop index `LastDates`, drop column `PostedAt`, drop column `DocDate`;
alter table `xsd` drop index `LastDates`, drop column `PostedAt`, drop column `DocDate`;
alter table `dhd` drop index `LastDates`, drop column `PostedAt`, drop column `DocDate`;
alter table `outreq` drop index `RemainingQuantity`, add index `RemainingQuantity` (`RemainingQuantity`);
