-- Employees of the HR schema (kept outside the program); the field users' names come from here.
CREATE TABLE IF NOT EXISTS hr_employee (
  emp_slno  VARCHAR(20) NOT NULL,
  emp_name  VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (emp_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
