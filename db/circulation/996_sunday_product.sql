-- The daily product's Sunday lines carry the product "SUN", and every bill and ledger names a
-- line by its product's row: an installation set up without that row showed no Sunday on any
-- bill or ledger. The row as set-up writes it: named "SUNDAY", in the daily's bill cycle and
-- group, at the Sunday rate (the daily's own when the setting is not a number), neither active
-- nor offered, since it is billed in the daily's table and never on its own. Only where the daily
-- is there (a new installation gets it from set-up, after its products), and never over a
-- product that holds the code or the name already.
INSERT INTO productmaster
  (product_code, product_name, product_bill_cycle, product_active, product_isvisible, product_priority,
   product_group, product_rate)
SELECT 'SUN', 'SUNDAY', z.product_bill_cycle, 1, 1, z.product_priority, 0,
       COALESCE((SELECT CAST(TRIM(set_val) AS DECIMAL(12,3)) FROM settings
                 WHERE set_key = 'SUNDAYDAILY' AND TRIM(set_val) REGEXP '^[0-9]+([.][0-9]+)?$'), z.product_rate)
FROM productmaster z
WHERE z.product_code = 'ZAV'
  AND NOT EXISTS (SELECT 1 FROM productmaster o WHERE o.product_code = 'SUN' OR o.product_name = 'SUNDAY');
