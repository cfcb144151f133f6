#include "common/core/WorkbookWriter.h"

#include <algorithm>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace circ {

namespace {

lxw_color_t lxwColour(Rgb c) { return c == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(c & 0xFFFFFF); }

uint8_t lxwHAlign(HAlign a) {
  switch (a) {
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Centre: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::CentreAcross: return LXW_ALIGN_CENTER_ACROSS;
    default: return LXW_ALIGN_NONE;
  }
}

uint8_t lxwVAlign(VAlign a) {
  switch (a) {
    case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Centre: return LXW_ALIGN_VERTICAL_CENTER;
    default: return LXW_ALIGN_VERTICAL_BOTTOM;
  }
}

// Sheet names: at most 31 characters, none of []:*?/\ and no apostrophe at either end, unique
// within the workbook. Blanks are kept: a report's sheet is named exactly as the report names it.
QString sheetTitle(const QString& wanted, int index, QSet<QString>& used) {
  QString n = wanted;
  n.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
  n = n.left(31);
  while (n.startsWith(QLatin1Char('\''))) n.remove(0, 1);
  while (n.endsWith(QLatin1Char('\''))) n.chop(1);
  if (n.trimmed().isEmpty()) n = QStringLiteral("Sheet%1").arg(index + 1);
  QString candidate = n;
  for (int k = 2; used.contains(candidate.toLower()); ++k) {
    const QString tail = QStringLiteral(" (%1)").arg(k);
    candidate = n.left(31 - tail.size()) + tail;
  }
  used.insert(candidate.toLower());
  return candidate;
}

// Strings longer than a spreadsheet cell takes are cut to its limit.
constexpr int kCellTextMax = 32767;
QByteArray cellText(const QString& s) { return s.left(kCellTextMax).toUtf8(); }

class Writer {
 public:
  Writer(const ReportSheet& book, lxw_workbook* wb, BuildControl* control)
      : book_(book), wb_(wb), control_(control) {
    for (int i = 0; i < book_.sheetCount(); ++i) total_ += qint64(book_.sheetData(i).cells.size()) + book_.sheetData(i).blockRows;
    if (control_) control_->report(0, total_, QStringLiteral("Rows"));
  }

  lxw_error run() {
    QSet<QString> used;
    for (int i = 0; i < book_.sheetCount(); ++i) {
      const QByteArray name = sheetTitle(book_.sheetName(i), i, used).toUtf8();
      lxw_worksheet* ws = workbook_add_worksheet(wb_, name.constData());
      if (!ws) return LXW_ERROR_MEMORY_MALLOC_FAILED;
      sheets_.push_back(ws);
      if (lxw_error e = sheet(ws, book_.sheetData(i))) return e;
      if (i == book_.currentSheet()) worksheet_activate(ws);
    }
    return LXW_NO_ERROR;
  }

  // A workbook given up unpacked: the files its sheets' rows went to are closed (the workbook's
  // own freeing leaves them open, and with them the space they take), then it is freed.
  void drop() {
    for (lxw_worksheet* ws : sheets_) closeRowsFile(ws);
    lxw_workbook_free(wb_);
  }

 private:
  lxw_format* format(quint32 id) {
    if (id < formats_.size() && formats_[id]) return formats_[id];
    if (formats_.size() <= id) formats_.resize(id + 1, nullptr);
    const CellStyle& s = book_.styleById(id);
    lxw_format* f = workbook_add_format(wb_);
    const QByteArray font = s.font.name.toUtf8();
    format_set_font_name(f, font.constData());
    format_set_font_size(f, s.font.size);
    if (s.font.bold) format_set_bold(f);
    if (s.font.italic) format_set_italic(f);
    if (s.font.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.font.strike) format_set_font_strikeout(f);
    if (s.font.colour != 0) format_set_font_color(f, lxwColour(s.font.colour));
    if (s.filled) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, lxwColour(s.fill));
    }
    if (s.borders & EdgeLeft) format_set_left(f, LXW_BORDER_THIN);
    if (s.borders & EdgeTop) format_set_top(f, LXW_BORDER_THIN);
    if (s.borders & EdgeRight) format_set_right(f, LXW_BORDER_THIN);
    if (s.borders & EdgeBottom) format_set_bottom(f, LXW_BORDER_THIN);
    if (s.hAlign != HAlign::General) format_set_align(f, lxwHAlign(s.hAlign));
    if (s.vAlign != VAlign::Bottom) format_set_align(f, lxwVAlign(s.vAlign));
    if (s.wrap) format_set_text_wrap(f);
    if (!s.numberFormat.isEmpty()) {
      const QByteArray nf = s.numberFormat.toUtf8();
      format_set_num_format(f, nf.constData());
    }
    formats_[id] = f;
    return f;
  }

  // A row is written: the stop is seen and the rows done are counted.
  void rowDone() {
    if (!control_) return;
    control_->stopIfAsked();
    control_->report(++done_, total_);
  }

  lxw_error cell(lxw_worksheet* ws, int r, int c, const ReportSheet::Cell& cell) {
    const lxw_row_t row = lxw_row_t(r - 1);
    const lxw_col_t col = lxw_col_t(c - 1);
    switch (cell.kind) {
      case ReportSheet::CellKind::Text:
        return worksheet_write_string(ws, row, col, cellText(cell.text).constData(), format(cell.style));
      case ReportSheet::CellKind::Number:
        // A formula cell goes out live, with the value the report computed as its cached result.
        // One without a value (an average of nothing) goes out with an empty result.
        if (!cell.text.isEmpty())
          return std::isfinite(cell.num)
                     ? worksheet_write_formula_num(ws, row, col, cellText(cell.text).constData(), format(cell.style), cell.num)
                     : worksheet_write_formula_str(ws, row, col, cellText(cell.text).constData(), format(cell.style), "");
        if (!std::isfinite(cell.num))
          return worksheet_write_string(ws, row, col, QByteArray::number(cell.num).constData(), format(cell.style));
        return worksheet_write_number(ws, row, col, cell.num, format(cell.style));
      default:
        return cell.style ? worksheet_write_blank(ws, row, col, format(cell.style)) : LXW_NO_ERROR;
    }
  }

  // A cell as the row writer hands it on: its format is kept as the row's last use of that
  // column, which the workbook numbers when the row goes out.
  lxw_error put(lxw_worksheet* ws, int r, int c, const ReportSheet::Cell& v) {
    if (v.kind == ReportSheet::CellKind::Empty && !v.style) return LXW_NO_ERROR;
    if (size_t(c) > rowFormats_.size()) rowFormats_.resize(size_t(c), nullptr);
    rowFormats_[size_t(c - 1)] = format(v.style);
    return cell(ws, r, c, v);
  }
  lxw_error blank(lxw_worksheet* ws, int r, int c, lxw_format* f) {
    if (size_t(c) > rowFormats_.size()) rowFormats_.resize(size_t(c), nullptr);
    rowFormats_[size_t(c - 1)] = f;
    return worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), f);
  }

  // A merge as it goes out: cut to the shown columns, the look of its first cell, its place in
  // the sheet's list of merges.
  struct Merge {
    SheetRange range;
    const ReportSheet::Cell* first;
    lxw_format* look;
    size_t order;
  };

  lxw_error sheet(lxw_worksheet* ws, const ReportSheet::SheetData& s) {
    // Every cell the sheet holds goes out. The rows' markers, and the columns beyond those the
    // views show, go out hidden, so the file shows what the window shows.
    const int shown = s.shownColumns();
    for (int c = 1; c <= s.cols; ++c) {
      const int w = c == s.markerCol || c > shown ? 0
                    : size_t(c) <= s.colWidth.size() && s.colWidth[size_t(c - 1)] >= 0 ? s.colWidth[size_t(c - 1)]
                                                                                       : ReportSheet::kDefaultColumnWidth;
      lxw_row_col_options hidden{};
      hidden.hidden = w == 0 ? 1 : 0;
      if (lxw_error e = worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w / 256.0, nullptr,
                                                 w == 0 ? &hidden : nullptr))
        return e;
    }

    // A merge blanks its other cells in its first cell's look; its first cell keeps its value.
    // A merge reaching beyond the shown columns ends with the last of them: it looks the same,
    // and blanks none of the cells kept in the hidden columns beyond.
    std::vector<Merge> merges;
    int lastRow = int(std::max(s.cells.size(), s.rowHeight.size()));
    if (s.block) lastRow = std::max(lastRow, s.blockFirst + s.blockRows - 1);
    for (SheetRange m : s.merges) {
      m.col2 = std::min(m.col2, shown);
      if (m.col1 > m.col2 || (m.row1 == m.row2 && m.col1 == m.col2)) continue;
      const ReportSheet::Cell* first = nullptr;
      if (size_t(m.row1) <= s.cells.size() && size_t(m.col1) <= s.cells[size_t(m.row1 - 1)].size())
        first = &s.cells[size_t(m.row1 - 1)][size_t(m.col1 - 1)];
      merges.push_back({m, first, format(first ? first->style : 0), merges.size()});
      lastRow = std::max(lastRow, m.row2);
    }
    // The workbook keeps at most one row open and takes the rows top to bottom, each row's
    // cells left to right: so every row is written whole, in order, and a merge is declared in
    // its last row, once that row is open (the cells it would blank in rows already gone are
    // refused by the workbook and were written here).
    std::vector<const Merge*> byStart, byEnd, open;
    for (const Merge& m : merges) byStart.push_back(&m), byEnd.push_back(&m);
    std::stable_sort(byStart.begin(), byStart.end(), [](const Merge* a, const Merge* b) { return a->range.row1 < b->range.row1; });
    std::stable_sort(byEnd.begin(), byEnd.end(), [](const Merge* a, const Merge* b) { return a->range.row2 < b->range.row2; });
    size_t nextStart = 0, nextEnd = 0;
    std::vector<size_t> declaredOrder;
    for (int r = 1; r <= lastRow; ++r) {
      std::fill(rowFormats_.begin(), rowFormats_.end(), nullptr);
      if (size_t(r) <= s.rowHeight.size() && s.rowHeight[size_t(r - 1)] >= 0)
        if (lxw_error e = worksheet_set_row(ws, lxw_row_t(r - 1), s.rowHeight[size_t(r - 1)] / 20.0, nullptr)) return e;
      while (nextStart < byStart.size() && byStart[nextStart]->range.row1 <= r) open.push_back(byStart[nextStart++]);
      std::erase_if(open, [r](const Merge* m) { return m->range.row2 < r; });
      const auto* stored = size_t(r) <= s.cells.size() ? &s.cells[size_t(r - 1)] : nullptr;
      const bool inBlock = s.inBlock(r);
      int cols = stored ? int(stored->size()) : 0;
      if (inBlock) cols = std::max(cols, s.block->columnCount());
      for (const Merge* m : open) cols = std::max(cols, m->range.col2);
      for (int c = 1; c <= cols; ++c) {
        // The last merge over the cell decides it, as merges laid over one another would.
        const Merge* over = nullptr;
        for (const Merge* m : open)
          if (m->range.contains(r, c) && (!over || m->order > over->order)) over = m;
        lxw_error e = LXW_NO_ERROR;
        if (over) {
          if (r == over->range.row1 && c == over->range.col1 && over->first && over->first->kind != ReportSheet::CellKind::Empty)
            e = put(ws, r, c, *over->first);
          else
            e = blank(ws, r, c, over->look);
        } else {
          // The block's cell where it writes one, else the sheet's own.
          bool done = false;
          if (inBlock && c <= s.block->columnCount()) {
            const ReportSheet::Cell b = s.blockCell(r, c);
            if (b.kind != ReportSheet::CellKind::Empty || b.style) {
              e = put(ws, r, c, b);
              done = true;
            }
          }
          if (!done && stored && size_t(c) <= stored->size()) e = put(ws, r, c, (*stored)[size_t(c - 1)]);
        }
        if (e) return e;
      }
      // The merges ending in this row, in the sheet's order; their blanks fall on the cells just
      // written alike, and a first cell in this row is written again.
      for (; nextEnd < byEnd.size() && byEnd[nextEnd]->range.row2 <= r; ++nextEnd) {
        const Merge& m = *byEnd[nextEnd];
        if (lxw_error e = worksheet_merge_range(ws, lxw_row_t(m.range.row1 - 1), lxw_col_t(m.range.col1 - 1),
                                                lxw_row_t(m.range.row2 - 1), lxw_col_t(m.range.col2 - 1), "", m.look))
          return e;
        declaredOrder.push_back(m.order);
        if (m.range.row1 == r && m.first && m.first->kind != ReportSheet::CellKind::Empty)
          if (lxw_error e = cell(ws, r, m.range.col1, *m.first)) return e;
      }
      if (stored) rowDone();
      if (inBlock) rowDone();
    }
    // The last row goes out only when the workbook is packed, after the later sheets' rows: its
    // looks are numbered now, left to right, as they would have been had it gone out here.
    for (lxw_format* f : rowFormats_)
      if (f) lxw_format_get_xf_index(f);
    rowFormats_.clear();
    // The merges are listed in the sheet's order, not in the order their rows ended.
    std::vector<lxw_merged_range*> listed;
    lxw_merged_range* m = nullptr;
    STAILQ_FOREACH(m, ws->merged_ranges, list_pointers) listed.push_back(m);
    if (listed.size() == declaredOrder.size()) {
      std::vector<lxw_merged_range*> inOrder(listed.size());
      for (size_t k = 0; k < listed.size(); ++k) inOrder[declaredOrder[k]] = listed[k];
      STAILQ_INIT(ws->merged_ranges);
      for (lxw_merged_range* each : inOrder) STAILQ_INSERT_TAIL(ws->merged_ranges, each, list_pointers);
    }
    if (s.frozenRows > 0 || s.frozenCols > 0)
      worksheet_freeze_panes(ws, lxw_row_t(s.frozenRows), lxw_col_t(s.frozenCols));
    if (!s.showGrid) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    // A sheet with no row at all never reads its rows' file back, and the packing would leave
    // it open: it is closed here.
    if (ws->dim_rowmin == LXW_ROW_MAX) closeRowsFile(ws);
    return LXW_NO_ERROR;
  }

  static void closeRowsFile(lxw_worksheet* ws) {
    if (!ws->optimize_tmpfile) return;
    std::fclose(ws->optimize_tmpfile);
    ws->optimize_tmpfile = nullptr;
    ws->file = nullptr;
  }

  const ReportSheet& book_;
  lxw_workbook* wb_;
  BuildControl* control_;
  qint64 total_ = 0, done_ = 0;
  std::vector<lxw_format*> formats_;
  std::vector<lxw_format*> rowFormats_;  // the open row's looks, by column
  std::vector<lxw_worksheet*> sheets_;
};

// The packing of a workbook whose rows are all written (its sheets' XML, zipped) takes most of a
// long export and no stop can cut into it. So it runs on a thread of its own while the export
// waits, seeing the stop: a stop gives the packing up at once (BuildCancelled), and the packing
// thread, once done, removes its temporary file. It reads only the workbook, never the sheet.
lxw_error packApart(lxw_workbook* wb, QTemporaryFile& tmp, const BuildControl& control) {
  struct Packing {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false, abandoned = false;
    lxw_error closed = LXW_NO_ERROR;
    QString file;
  };
  auto p = std::make_shared<Packing>();
  p->file = tmp.fileName();
  tmp.setAutoRemove(false);
  std::thread([p, wb] {
    const lxw_error closed = workbook_close(wb);
    std::lock_guard<std::mutex> l(p->lock);
    p->closed = closed;
    p->done = true;
    if (p->abandoned) QFile::remove(p->file);
    p->ended.notify_all();
  }).detach();
  std::unique_lock<std::mutex> l(p->lock);
  while (!p->done) {
    if (control.stopped()) {
      p->abandoned = true;
      throw BuildCancelled{};
    }
    p->ended.wait_for(l, std::chrono::milliseconds(20));
  }
  tmp.setAutoRemove(true);
  return p->closed;
}

}  // namespace

QString writeXlsx(const ReportSheet& book, const QString& path) { return writeXlsx(book, path, nullptr); }

QString writeXlsx(const ReportSheet& book, const QString& path, BuildControl* control) {
  const QFileInfo target(path);
  const QDir dir = target.absoluteDir();
  if (!dir.exists()) return QStringLiteral("Path not found: %1").arg(QDir::toNativeSeparators(dir.path()));
  if (target.isDir()) return QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(path));

  // The workbook is built beside the target and renamed over it once complete.
  QTemporaryFile tmp(dir.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
  if (!tmp.open()) return tmp.errorString();
  const QByteArray tmpName = QFile::encodeName(tmp.fileName());
  tmp.close();

  // Each row goes to a file of the workbook's own as it is written, not kept in memory until
  // the packing: a sheet of hundreds of thousands of rows costs the workbook next to nothing.
  // Those files stand in the system's folder for temporary files, unnamed.
  static const QByteArray rowsFolder = QFile::encodeName(QDir::tempPath());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(rowsFolder.constData());
  lxw_workbook* wb = workbook_new_opt(tmpName.constData(), &options);
  if (!wb) return QStringLiteral("The workbook could not be started.");
  Writer w(book, wb, control);
  lxw_error built = LXW_NO_ERROR;
  try {
    built = w.run();
  } catch (const BuildCancelled&) {
    // Stopped: the workbook is dropped unwritten and the temporary file goes with `tmp`.
    w.drop();
    throw;
  }
  // frees the workbook in every case
  const lxw_error closed = built == LXW_NO_ERROR && control ? packApart(wb, tmp, *control) : workbook_close(wb);
  if (built != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(built));
  if (closed != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(closed));

  // Ordinary file permissions, not the temporary file's private ones.
  QFile::setPermissions(tmp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  if (std::rename(tmpName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  return {};
}

}  // namespace circ
