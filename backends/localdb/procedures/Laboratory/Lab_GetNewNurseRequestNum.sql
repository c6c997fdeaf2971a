-- params: @ChargeSlip, @ItemID
-- The item a blood-bank charge slip acknowledged takes a request number of its own, made of the
-- slip's number and the item's code, so that its request form names what was issued; one row with
-- that number (none when the slip acknowledged no such item).
UPDATE Station.tbNurseCommunicationFile
SET RequestNum = 'BB-' || trim(?1) || '-' || trim(?2)
WHERE ReferenceNum = trim(?1) AND ItemID = trim(?2) AND RevenueID = 'BBK';
SELECT RequestNum AS NurseRequestNum FROM Station.tbNurseCommunicationFile
WHERE ReferenceNum = trim(?1) AND ItemID = trim(?2) AND RevenueID = 'BBK'
LIMIT 1;
