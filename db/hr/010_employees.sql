-- Employees, departments and designations, kept by the HR system; the program only reads them.
CREATE TABLE IF NOT EXISTS hr_employee (
  emp_slno          VARCHAR(20) NOT NULL,
  emp_code_char     VARCHAR(10) NOT NULL DEFAULT '',
  emp_code          VARCHAR(20) NOT NULL DEFAULT '',
  emp_name          VARCHAR(150) NOT NULL DEFAULT '',
  emp_dept_code     VARCHAR(20) NOT NULL DEFAULT '',
  emp_desig_code    VARCHAR(20) NOT NULL DEFAULT '',
  emp_unit_code     VARCHAR(10) NOT NULL DEFAULT '',
  comp_code         VARCHAR(10) NOT NULL DEFAULT '',
  emp_mail          VARCHAR(100) NULL,
  emp_disable       TINYINT NOT NULL DEFAULT 0,
  emp_type          VARCHAR(20) NOT NULL DEFAULT '',
  emp_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  emp_app_circ      TINYINT NOT NULL DEFAULT 0,
  emp_doj           DATE NULL,
  PRIMARY KEY (emp_slno),
  KEY ix_dept (comp_code, emp_dept_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS hr_department (
  dept_code  VARCHAR(20) NOT NULL,
  dept_name  VARCHAR(100) NOT NULL DEFAULT '',
  comp_code  VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (comp_code, dept_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS hr_designation (
  desig_code  VARCHAR(20) NOT NULL,
  desig_name  VARCHAR(100) NOT NULL DEFAULT '',
  comp_code   VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (comp_code, desig_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
