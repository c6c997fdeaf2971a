-- params: @Mode, @ExamID, @ItemID, @MachineCode
-- The inventory items of one exam on one machine (mode '1'), in the order they were saved, with the
-- item's name, unit and supplier from the inventory and the wastage as typed.
SELECT r.Active, r.ItemID AS reagentcode, i.ItemName, r.Quantity, i.Unit, i.SupplierID,
       s.SupplierName AS Suppliername, r.Wastage
FROM Laboratory.tbLabInvReagentPerExam r
LEFT JOIN Inventory.tbInvItem i ON i.ItemID = r.ItemID
LEFT JOIN Inventory.tbInvSupplier s ON s.SupplierID = i.SupplierID
WHERE r.ExamID = rtrim(?2) AND r.MachineCode = rtrim(?4)
ORDER BY r.LineID;
