-- params: @ChargeSlip
-- A row when the charge-slip number is already used: taken by a posting (committed or not), or
-- named by any row a charge slip writes (laboratory master rows, barcodes, billing charges of
-- in-patients and out-patients, nurse logbook lines).
SELECT ChargeSlip AS RefNum FROM Laboratory.tbChargeslipTaken WHERE ChargeSlip = trim(?1)
UNION ALL
SELECT RefNum FROM (SELECT RefNum FROM Laboratory.tbLabMaster WHERE RefNum = trim(?1) LIMIT 1)
UNION ALL
SELECT ChargeSlip FROM (SELECT ChargeSlip FROM Laboratory.tbLabBarcode WHERE ChargeSlip = trim(?1) LIMIT 1)
UNION ALL
SELECT RefNum FROM (SELECT RefNum FROM Billing.tbBillDailyBill WHERE RefNum = trim(?1) LIMIT 1)
UNION ALL
SELECT RefNum FROM (SELECT RefNum FROM Billing.tbBillOPDailyOut WHERE RefNum = trim(?1) LIMIT 1)
UNION ALL
SELECT ReferenceNum FROM (SELECT ReferenceNum FROM Station.tbNurseLogbook
                          WHERE RevenueID = 'LB' AND ReferenceNum = trim(?1) LIMIT 1)
LIMIT 1;
