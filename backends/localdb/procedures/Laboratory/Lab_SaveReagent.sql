-- params: @ReagentCode, @Description, @Status, @UserID
-- An empty code adds a reagent under the table's next code (machines and reagents share the
-- numbering); a code changes that reagent's description and status.
INSERT INTO Build_File.tbCoLabReagents (ReagentCode, Reagent, Status, UserID)
SELECT ifnull((SELECT max(ReagentCode) FROM Build_File.tbCoLabReagents), 0) + 1, ?2, ?3 + 0, ?4
WHERE rtrim(?1) = '';
UPDATE Build_File.tbCoLabReagents SET Reagent = ?2, Status = ?3 + 0, UserID = ?4
WHERE rtrim(?1) <> '' AND ReagentCode = ?1 + 0;
