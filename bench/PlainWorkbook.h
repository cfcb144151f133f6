#pragma once
// A workbook written by libxlsxwriter alone, one sheet and one look for every cell (the export's
// font): what writing cells costs the library itself, beside the program's export of them.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <xlsxwriter.h>

namespace circ::bench {

struct PlainWorkbook {
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* look = nullptr;

  // `rowsToFile`: each row goes to the library's file as it is written, as the export writes
  // them; else every cell is kept until the packing.
  PlainWorkbook(const QString& path, bool rowsToFile) {
    lxw_workbook_options options{};
    options.constant_memory = rowsToFile ? LXW_TRUE : LXW_FALSE;
    const QByteArray name = QFile::encodeName(path);
    book = workbook_new_opt(name.constData(), &options);
    sheet = workbook_add_worksheet(book, "Sheet1");
    look = workbook_add_format(book);
    format_set_font_name(look, "Arial");
    format_set_font_size(look, 10);
  }

  // Writes the file out: empty when it went well, else the library's word for what failed.
  QString close() {
    const lxw_error e = workbook_close(book);
    return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
  }
};

}  // namespace circ::bench
