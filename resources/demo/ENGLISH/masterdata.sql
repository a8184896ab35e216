-- Master data and opening stock of the English demo account set, as an operator would enter
-- them before opening the books. The documents are saved and posted by TarvikDemo.
INSERT INTO bm (DepartmentNO,DepartmentName) VALUES ('D1','Purchasing'),('D2','Sales'),('D3','Production');
INSERT INTO person (WorkingNO,Name,DepartmentNO,Position,RegularHourWage,OverTimeHourWage) VALUES
 ('E1','Mary Hale','D1','Buyer',20,30),('E2','Tom Reed','D2','Salesman',20,30),
 ('E3','Jack Moss','D3','Fitter',18,27),('E4','Lucy Park','D3','Storekeeper',18,27);
INSERT INTO kfm (WarehouseCode,WarehouseName,Address,DefalutPositionCode) VALUES
 ('01','Materials store','Building A','001'),('02','Finished goods store','Building B','001'),
 ('03','Spare parts store','Building C','001');
INSERT INTO hw (WarehouseCode,PositionCode,PositionName,PriceMode) VALUES
 ('01','001','Shelf A1',3),('01','002','Shelf A2',3),('02','001','Shelf B1',3),('02','002','Shelf B2',0),
 ('03','001','Cabinet C1',3);
INSERT INTO wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) VALUES
 (2,1,'Raw materials','/1/2/'),(3,1,'Parts','/1/3/'),(4,1,'Finished goods','/1/4/'),(5,3,'Fasteners','/1/3/5/');
INSERT INTO gfdw_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) VALUES
 (2,1,'Material suppliers','/1/2/'),(3,1,'Part suppliers','/1/3/');
INSERT INTO cust_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) VALUES
 (2,1,'Wholesale','/1/2/'),(3,1,'Retail','/1/3/');
INSERT INTO gfdw (SupplierNo,CropName,Contact,Contact_Tel,Tel,Address,City,Country,Email,Owner,I_CATG_ID,RegistDate) VALUES
 ('S001','Northfield Steel Ltd','Paul Grant','555-0101','555-0100','12 Mill Road','Leeds','UK','sales@northfield.example','Administrator',2,'2024-01-10'),
 ('S002','Brightway Plastics','Nina Cole','555-0201','555-0200','4 Harbour Street','Bristol','UK','orders@brightway.example','Administrator',2,'2024-01-12'),
 ('S003','Keystone Fasteners','Owen Ward','555-0301','555-0300','88 Forge Lane','Sheffield','UK','info@keystone.example','Administrator',3,'2024-01-15');
INSERT INTO other_contact_supplier (SupplierNO,Contact,Mobile,Tel,Email) VALUES
 ('S001','Ruth Lane','07700-100101','555-0102','ruth@northfield.example'),
 ('S002','Ian Shaw','07700-100201','555-0202','ian@brightway.example'),
 ('S003','Amy Frost','07700-100301','555-0302','amy@keystone.example');
INSERT INTO customer (CustomerNO,CropName,Contact,Contact_Tel,Tel,Address,City,Country,Email,Owner,I_CATG_ID,RegistDate) VALUES
 ('C001','Harbour Machines Ltd','Sam Blake','555-1101','555-1100','3 Dock Road','Hull','UK','buy@harbour.example','Administrator',2,'2024-02-01'),
 ('C002','Greenacre Farm Supply','Lily West','555-1201','555-1200','Greenacre Farm','York','UK','lily@greenacre.example','Administrator',2,'2024-02-03'),
 ('C003','Town Hardware','Dan Price','555-1301','555-1300','21 High Street','Derby','UK','shop@townhw.example','Administrator',3,'2024-02-05');
INSERT INTO other_contact_customer (CustomerNO,Contact,Mobile,Tel,Email) VALUES
 ('C001','Kate Moor','07700-200101','555-1102','kate@harbour.example'),
 ('C002','Joe Hill','07700-200201','555-1202','joe@greenacre.example'),
 ('C003','Eve Stone','07700-200301','555-1302','eve@townhw.example');
INSERT INTO wz (PartNumber,Name,Specification,Unit,I_CATG_ID,SupplierNO,UnitPrice,SellingPrice,TaxRate,LowerLimit,UpperLimit,CSize,GrossWeight) VALUES
 ('M001','Steel plate','2 mm','sheet',2,'S001',40,60,0.13,10,200,0.02,15.7),
 ('M002','Steel bar','20 mm x 1 m','bar',2,'S001',12,18,0.13,20,300,0.001,2.5),
 ('M003','Aluminium sheet','1.5 mm','sheet',2,'S001',35,52,0.13,10,150,0.02,4.1),
 ('M004','Copper wire','2.5 mm2','roll',2,'S001',55,80,0.13,5,60,0.01,5),
 ('M005','ABS granules','25 kg bag','bag',2,'S002',90,130,0.13,5,80,0.03,25),
 ('M006','Rubber seal strip','10 m','roll',2,'S002',8,13,0.13,10,200,0.005,0.8),
 ('M007','Paint, grey','5 l','can',2,'S002',25,38,0.13,5,60,0.006,6),
 ('M008','Packing carton','40x30x30','pcs',2,'S002',1.5,2.5,0.13,50,1000,0.036,0.4),
 ('P001','Hex bolt','M8 x 30','pcs',5,'S003',0.2,0.35,0.13,500,10000,0.00001,0.02),
 ('P002','Hex nut','M8','pcs',5,'S003',0.05,0.1,0.13,500,10000,0.000005,0.005),
 ('P003','Washer','M8','pcs',5,'S003',0.02,0.05,0.13,500,10000,0.000002,0.002),
 ('P004','Ball bearing','6204','pcs',3,'S003',3.5,6,0.13,50,500,0.0001,0.11),
 ('P005','Drive shaft','20 x 300','pcs',3,NULL,18,28,0.13,20,200,0.0005,0.75),
 ('P006','Motor mount','Steel, welded','pcs',3,NULL,22,35,0.13,10,100,0.002,1.2),
 ('P007','Pulley','80 mm','pcs',3,'S003',9,15,0.13,20,200,0.0006,0.6),
 ('P008','V-belt','A-1000','pcs',3,'S003',4,7,0.13,20,300,0.0003,0.15),
 ('P009','Switch','230 V, 10 A','pcs',3,NULL,6,10,0.13,20,200,0.0001,0.08),
 ('P010','Cable gland','M20','pcs',5,'S003',0.8,1.4,0.13,100,2000,0.00002,0.01),
 ('F001','Bench grinder','BG-150','set',4,NULL,160,260,0.13,2,40,0.06,12),
 ('F002','Conveyor roller','CR-300','pcs',4,NULL,45,75,0.13,5,80,0.004,2.2),
 ('F003','Pump housing','PH-50','pcs',4,NULL,70,115,0.13,3,50,0.01,4.5),
 ('F004','Fan assembly','FA-400','set',4,NULL,95,150,0.13,2,40,0.05,6.5),
 ('F005','Tool cabinet','TC-5','pcs',4,NULL,210,320,0.13,1,20,0.3,38),
 ('F006','Spare parts kit','SK-1','set',4,NULL,30,50,0.13,5,80,0.005,1.5);
INSERT INTO uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) VALUES
 ('P001',1,0,0,'box',100),('P001',2,1,1,'pcs',1),('P002',1,0,0,'box',200),('P002',2,1,1,'pcs',1),
 ('M008',1,0,0,'bundle',25),('M008',2,1,1,'pcs',1);
INSERT INTO bom (NO,PartNumber,PartNumberList,Quantity) VALUES
 (1,'F001','P005',1),(2,'F001','P004',2),(3,'F001','P006',1),(4,'F001','P009',1),(5,'F001','P001',4),(6,'F001','P002',4),
 (1,'F002','M002',1),(2,'F002','P004',2),(3,'F002','P003',2),
 (1,'F004','P007',1),(2,'F004','P008',1),(3,'F004','P001',6),(4,'F004','P002',6),(5,'F004','M003',1);
INSERT INTO rkfs (WayOfWarehouseIn) VALUES ('Production'),('Return'),('Other');
INSERT INTO ckfs (WayOfWarehouseOut) VALUES ('Material issue'),('Scrap'),('Other');
INSERT INTO dhfs (WayOfWarehouseTransfer) VALUES ('Restocking'),('Other');
INSERT INTO xsfs (WayOfSale) VALUES ('Wholesale'),('Retail');
INSERT INTO qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) VALUES
 ('M001','01','001',50,40,2000),('M002','01','001',120,12,1440),('M003','01','001',40,35,1400),
 ('M005','01','002',20,90,1800),('M008','01','002',400,1.5,600),
 ('P001','03','001',2000,0.2,400),('P002','03','001',2000,0.05,100),('P003','03','001',1000,0.02,20),
 ('P004','01','002',200,3.5,700),('P005','01','002',60,18,1080),('P009','01','002',80,6,480),
 ('F001','02','001',10,160,1600),('F002','02','001',30,45,1350),('F006','02','002',25,30,750);
