-- params: @Screened, @DonorName, @Status
-- One donor-screening line: whether the donor of the request was screened ('1') or not ('0').
INSERT INTO Laboratory.tbLabDonorScreening (Screened, DonorName, Status, ScreenDate)
VALUES (coalesce(nullif(?1, ''), '0'), coalesce(?2, ''), coalesce(?3, ''), getdate());
