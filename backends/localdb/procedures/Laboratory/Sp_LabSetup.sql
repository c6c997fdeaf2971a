-- params: @Option
-- The laboratory's set-up row: the charge-slip numbering (1 one series per user, 0 one for all),
-- the cash basis and the auto-lock settings.
SELECT ChargeSlipSetup, CashBasis, AutoLock, AutoLockTime FROM Laboratory.tbLabSetUp LIMIT 1;
