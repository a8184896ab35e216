-- 中文演示账套的基础资料和期初库存，如同操作员在开账之前录入的一样。单据由 TarvikDemo 保存并记账。
INSERT INTO bm (DepartmentNO,DepartmentName) VALUES ('D1','采购部'),('D2','销售部'),('D3','生产部');
INSERT INTO person (WorkingNO,Name,DepartmentNO,Position,RegularHourWage,OverTimeHourWage) VALUES
 ('E1','王丽','D1','采购员',20,30),('E2','陈刚','D2','业务员',20,30),
 ('E3','刘强','D3','装配工',18,27),('E4','赵敏','D3','仓管员',18,27);
INSERT INTO kfm (WarehouseCode,WarehouseName,Address,DefalutPositionCode) VALUES
 ('01','原料仓','一号楼','001'),('02','成品仓','二号楼','001'),('03','备件仓','三号楼','001');
INSERT INTO hw (WarehouseCode,PositionCode,PositionName,PriceMode) VALUES
 ('01','001','甲一货架',3),('01','002','甲二货架',3),('02','001','乙一货架',3),('02','002','乙二货架',0),
 ('03','001','丙一货柜',3);
INSERT INTO wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) VALUES
 (2,1,'原材料','/1/2/'),(3,1,'零部件','/1/3/'),(4,1,'产成品','/1/4/'),(5,3,'紧固件','/1/3/5/');
INSERT INTO gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) VALUES
 (2,1,'原料供应商','/1/2/'),(3,1,'配件供应商','/1/3/');
INSERT INTO cust_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) VALUES
 (2,1,'批发客户','/1/2/'),(3,1,'零售客户','/1/3/');
INSERT INTO gfdw (SupplierNo,CropName,Contact,Contact_Tel,Tel,Address,City,Country,Email,Owner,I_CATG_ID,RegistDate) VALUES
 ('S001','华北钢材有限公司','张伟','13800000101','010-66000100','北京市丰台区南四环路12号','北京','中国','sales@hbgc.example','Administrator',2,'2024-01-10'),
 ('S002','东方塑胶制品厂','李娜','13800000201','021-66000200','上海市嘉定区城北路4号','上海','中国','order@dfsj.example','Administrator',2,'2024-01-12'),
 ('S003','金石紧固件公司','周杰','13800000301','0574-66000300','宁波市北仑区新矸路88号','宁波','中国','info@jsjg.example','Administrator',3,'2024-01-15');
INSERT INTO other_contact_supplier (SupplierNO,Contact,Mobile,Tel,Email) VALUES
 ('S001','孙悦','13900000101','010-66000102','sunyue@hbgc.example'),
 ('S002','马超','13900000201','021-66000202','machao@dfsj.example'),
 ('S003','何静','13900000301','0574-66000302','hejing@jsjg.example');
INSERT INTO customer (CustomerNO,CropName,Contact,Contact_Tel,Tel,Address,City,Country,Email,Owner,I_CATG_ID,RegistDate) VALUES
 ('C001','海港机械有限公司','吴磊','13800001101','0532-66001100','青岛市市北区港口路3号','青岛','中国','buy@hgjx.example','Administrator',2,'2024-02-01'),
 ('C002','绿野农机供应站','郑芳','13800001201','0371-66001200','郑州市金水区农业路21号','郑州','中国','zhengfang@lyny.example','Administrator',2,'2024-02-03'),
 ('C003','城南五金商店','黄涛','13800001301','028-66001300','成都市武侯区南大街21号','成都','中国','shop@cnwj.example','Administrator',3,'2024-02-05');
INSERT INTO other_contact_customer (CustomerNO,Contact,Mobile,Tel,Email) VALUES
 ('C001','林琳','13900001101','0532-66001102','linlin@hgjx.example'),
 ('C002','高飞','13900001201','0371-66001202','gaofei@lyny.example'),
 ('C003','罗敏','13900001301','028-66001302','luomin@cnwj.example');
INSERT INTO wz (PartNumber,Name,Specification,Unit,I_CATG_ID,SupplierNO,UnitPrice,SellingPrice,TaxRate,LowerLimit,UpperLimit,CSize,GrossWeight) VALUES
 ('M001','钢板','2毫米','张',2,'S001',40,60,0.13,10,200,0.02,15.7),
 ('M002','圆钢','20毫米×1米','根',2,'S001',12,18,0.13,20,300,0.001,2.5),
 ('M003','铝板','1.5毫米','张',2,'S001',35,52,0.13,10,150,0.02,4.1),
 ('M004','铜线','2.5平方','卷',2,'S001',55,80,0.13,5,60,0.01,5),
 ('M005','ABS塑料粒','25公斤袋装','袋',2,'S002',90,130,0.13,5,80,0.03,25),
 ('M006','橡胶密封条','10米','卷',2,'S002',8,13,0.13,10,200,0.005,0.8),
 ('M007','灰色油漆','5升','桶',2,'S002',25,38,0.13,5,60,0.006,6),
 ('M008','包装纸箱','40×30×30','个',2,'S002',1.5,2.5,0.13,50,1000,0.036,0.4),
 ('P001','六角螺栓','M8×30','个',5,'S003',0.2,0.35,0.13,500,10000,0.00001,0.02),
 ('P002','六角螺母','M8','个',5,'S003',0.05,0.1,0.13,500,10000,0.000005,0.005),
 ('P003','平垫圈','M8','个',5,'S003',0.02,0.05,0.13,500,10000,0.000002,0.002),
 ('P004','深沟球轴承','6204','个',3,'S003',3.5,6,0.13,50,500,0.0001,0.11),
 ('P005','传动轴','20×300','根',3,NULL,18,28,0.13,20,200,0.0005,0.75),
 ('P006','电机座','钢制焊接','个',3,NULL,22,35,0.13,10,100,0.002,1.2),
 ('P007','皮带轮','80毫米','个',3,'S003',9,15,0.13,20,200,0.0006,0.6),
 ('P008','三角带','A-1000','条',3,'S003',4,7,0.13,20,300,0.0003,0.15),
 ('P009','开关','230伏 10安','个',3,NULL,6,10,0.13,20,200,0.0001,0.08),
 ('P010','电缆接头','M20','个',5,'S003',0.8,1.4,0.13,100,2000,0.00002,0.01),
 ('F001','台式砂轮机','BG-150','台',4,NULL,160,260,0.13,2,40,0.06,12),
 ('F002','输送辊筒','CR-300','个',4,NULL,45,75,0.13,5,80,0.004,2.2),
 ('F003','泵壳','PH-50','个',4,NULL,70,115,0.13,3,50,0.01,4.5),
 ('F004','风扇总成','FA-400','套',4,NULL,95,150,0.13,2,40,0.05,6.5),
 ('F005','工具柜','TC-5','个',4,NULL,210,320,0.13,1,20,0.3,38),
 ('F006','备件包','SK-1','套',4,NULL,30,50,0.13,5,80,0.005,1.5);
INSERT INTO uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) VALUES
 ('P001',1,0,0,'盒',100),('P001',2,1,1,'个',1),('P002',1,0,0,'盒',200),('P002',2,1,1,'个',1),
 ('M008',1,0,0,'捆',25),('M008',2,1,1,'个',1);
INSERT INTO bom (NO,PartNumber,PartNumberList,Quantity) VALUES
 (1,'F001','P005',1),(2,'F001','P004',2),(3,'F001','P006',1),(4,'F001','P009',1),(5,'F001','P001',4),(6,'F001','P002',4),
 (1,'F002','M002',1),(2,'F002','P004',2),(3,'F002','P003',2),
 (1,'F004','P007',1),(2,'F004','P008',1),(3,'F004','P001',6),(4,'F004','P002',6),(5,'F004','M003',1);
INSERT INTO rkfs (WayOfWarehouseIn) VALUES ('生产入库'),('退货入库'),('其他入库');
INSERT INTO ckfs (WayOfWarehouseOut) VALUES ('领料出库'),('报废出库'),('其他出库');
INSERT INTO dhfs (WayOfWarehouseTransfer) VALUES ('补货调拨'),('其他调拨');
INSERT INTO xsfs (WayOfSale) VALUES ('批发'),('零售');
INSERT INTO qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) VALUES
 ('M001','01','001',50,40,2000),('M002','01','001',120,12,1440),('M003','01','001',40,35,1400),
 ('M005','01','002',20,90,1800),('M008','01','002',400,1.5,600),
 ('P001','03','001',2000,0.2,400),('P002','03','001',2000,0.05,100),('P003','03','001',1000,0.02,20),
 ('P004','01','002',200,3.5,700),('P005','01','002',60,18,1080),('P009','01','002',80,6,480),
 ('F001','02','001',10,160,1600),('F002','02','001',30,45,1350),('F006','02','002',25,30,750);
