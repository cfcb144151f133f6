/*
 * Collects a report's items into a tree of groups, one tree level per declared level, and later
 * walks it to write rows and totals. Items must arrive in group order: a group stays open while
 * its key repeats, and a key that comes back later starts a second group. The full report, the
 * summary and the bare totals each use a Writer of their own, which keeps the row position,
 * serials and cached sums. None of them changes the tree, so they can run in any order once the
 * items and their figures are complete.
 */
#include "common/core/GroupedSheet.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace circ {

// Children are held by pointer so that a node keeps its address while its parent's list grows; the
// open path, the last groups and the cached sums all refer to nodes by address.
struct GroupedSheet::Node {
  int level = -1;  // -1: the root
  QString key, name;
  std::vector<std::unique_ptr<Node>> children;  // groups of the next level
  // Innermost groups (or the root of an ungrouped body); a deque keeps handed-out items in place.
  std::deque<std::pair<int, GroupedItem>> items;
};

namespace {

QString markerText(const MarkerText& m, RowKind kind) { return m ? *m : rowMarker(kind); }

// The line with its numbers moved `shift` columns (the summary's figures).
GroupedLine shifted(const GroupedLine& line, int shift) {
  if (shift == 0) return line;
  GroupedLine out;
  out.texts = line.texts;
  // With a shift of -2 the figure of column 5 goes to column 3, while the texts copied above keep
  // their columns.
  for (auto it = line.numbers.begin(); it != line.numbers.end(); ++it) out.numbers.insert(it.key() + shift, it.value());
  return out;
}

}  // namespace

GroupedSheet::GroupedSheet(GroupedSheetOptions opts) : opt_(std::move(opts)), root_(std::make_unique<Node>()) {}
GroupedSheet::~GroupedSheet() = default;

// Walks from the outermost level inwards, reusing the open group while its key matches. After keys
// (A, 2), the keys (B, 2) start group B and also a new group 2 under it, although the inner key is
// the same. Returns the innermost group, or the root when no levels are declared.
GroupedSheet::Node& GroupedSheet::openPath(const QStringList& keys, const QStringList& names, bool newInnermost) {
  const int levels = int(opt_.levels.size());
  open_.resize(size_t(levels), nullptr);
  Node* parent = root_.get();
  bool fresh = false;  // a group started above starts every group below it
  for (int l = 0; l < levels; ++l) {
    // A key list shorter than the levels gives empty keys for the rest.
    const QString key = keys.value(l);
    Node*& cur = open_[size_t(l)];
    if (fresh || !cur || cur->key != key || (newInnermost && l == levels - 1)) {
      auto n = std::make_unique<Node>();
      n->level = l;
      n->key = key;
      // The name comes from the call that opens the group; later names under the same key don't
      // change it.
      n->name = names.value(l);
      cur = n.get();
      parent->children.push_back(std::move(n));
      fresh = true;
    }
    parent = cur;
  }
  return *parent;
}

// The caller fills the returned item's lines. Sums are first read when a Writer runs, so figures
// set after this call still count.
GroupedItem& GroupedSheet::add(const QStringList& keys, const QStringList& names) {
  Node& n = openPath(keys, names, false);
  GroupedItem item;
  item.keys = keys;
  item.names = names;
  // The index runs on across all groups and is what the written rows report as their item number;
  // notes carry -1 instead.
  n.items.emplace_back(items_++, std::move(item));
  return n.items.back().second;
}

// Forces a new innermost group even when its keys equal the open ones. A following add with the
// same keys goes into this group.
void GroupedSheet::addEmptyGroup(const QStringList& keys, const QStringList& names) {
  openPath(keys, names, true);
}

GroupedItem& GroupedSheet::addNote() {
  GroupedItem item;
  item.note = true;
  // The open path is empty until a first group is opened; a note added before that has no group
  // and is kept for the top of the report.
  Node* n = opt_.levels.empty() ? root_.get() : open_.empty() ? nullptr : open_.back();
  if (!n) {
    lead_.push_back(std::move(item));
    return lead_.back();
  }
  n->items.emplace_back(-1, std::move(item));
  return n->items.back().second;
}

// Walks the tree, summing blocks and writing rows.
struct GroupedSheet::Writer {
  const GroupedSheetOptions& opts;
  ReportSheet* sheet = nullptr;
  const ReportLayout* layout = nullptr;
  GroupedResult* out = nullptr;
  int row = 0;
  int serial = 0;
  int numberShift = 0;  // the summary's figures move
  int summarySerial = 0;
  int blanksBeforeGrand = 0;
  bool summary = false;
  const Node* lastGroup[16] = {};  // the report's last group at each level (for lastTotalMarker)

  // Each group's plain sums, summed once per write: a group's total, its outer groups', the
  // grand total and the summary rows all read them, and reading every item again for each of
  // those walked a long body's scattered items four times.
  mutable std::unordered_map<const Node*, TotalBlock> summed;

  // The totalled columns in column order, as the sums below keep them.
  mutable std::vector<std::pair<int, TotalRule>> rules;
  mutable bool rulesSorted = false;
  const std::vector<std::pair<int, TotalRule>>& totalRules() const {
    if (!rulesSorted) {
      for (auto it = opts.totals.begin(); it != opts.totals.end(); ++it) rules.emplace_back(it.key(), it.value());
      // The walk in sums steps through rules and figures side by side, which works only with
      // ascending columns.
      std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      rulesSorted = true;
    }
    return rules;
  }

  // Every totalled column of every line, 0 where nothing adds to it. The sums are kept per line
  // in the rules' order while the items are walked, each item's figures (in column order) met
  // once against the rules.
  const TotalBlock& sums(const Node& n) const {
    // Sums are kept by node address, so a group is added up once however often its total is asked
    // for.
    const auto known = summed.find(&n);
    if (known != summed.end()) return known->second;
    const auto& rs = totalRules();
    std::vector<std::vector<Money>> acc;
    auto line = [&](size_t i) -> std::vector<Money>& {
      // Grows to the longest item met, so items of one and of three lines give a block of three
      // lines, each summed with its own line number.
      if (acc.size() <= i) acc.resize(i + 1, std::vector<Money>(rs.size()));
      return acc[i];
    };
    int items = 0;
    for (const auto& c : n.children) {
      // Sums of sums: a SumPositive sum is already positive-only.
      const TotalBlock& inner = sums(*c);
      for (size_t i = 0; i < inner.lines.size(); ++i) {
        std::vector<Money>& a = line(i);
        for (size_t r = 0; r < rs.size(); ++r) a[r] += inner.lines[i].numbers.value(rs[r].first);
      }
      items += inner.items;
    }
    for (const auto& [index, item] : n.items) {
      if (item.note) continue;
      for (size_t i = 0; i < item.lines.size(); ++i) {
        std::vector<Money>& a = line(i);
        const ColumnMap<Money>& figures = item.lines[i].numbers;
        auto f = figures.constBegin();
        size_t r = 0;
        // Steps whichever side has the lower column. Figures in columns 3, 5, 8 against rules for
        // 5, 7, 8 skip figure 3, add 5, skip rule 7 and add 8.
        while (f != figures.constEnd() && r < rs.size()) {
          if (f.key() < rs[r].first) {
            ++f;
          } else if (f.key() > rs[r].first) {
            ++r;
          } else {
            // Under SumPositive the figures 10, -4 and 3 give 13, not 9.
            if (rs[r].second != TotalRule::SumPositive || *f > Money()) a[r] += *f;
            ++f;
            ++r;
          }
        }
      }
      // Counts items, not lines; an item marked `summedOnly` counts too, though it gets no row.
      ++items;
    }
    // A group without lines still gets one line of zeros, which the caption in finished and the
    // total row need.
    if (acc.empty()) line(0);
    TotalBlock b;
    b.level = n.level;
    b.key = n.key;
    b.name = n.name;
    b.items = items;
    b.lines.resize(acc.size());
    for (size_t i = 0; i < acc.size(); ++i) {
      b.lines[i].numbers.reserve(qsizetype(rs.size()));
      for (size_t r = 0; r < rs.size(); ++r) b.lines[i].numbers.insert(rs[r].first, acc[i][r]);
    }
    // Only the plain sums are stored. References to a map's elements survive later insertions, so
    // callers may hold the result while other groups are summed.
    return summed.emplace(&n, std::move(b)).first->second;
  }

  // Where a block's caption goes: its level's own column, else the sheet's.
  int captionColumnOf(int level) const {
    if (level >= 0 && level < int(opts.levels.size()) && opts.levels[size_t(level)].totalCaptionColumn > 0)
      return opts.levels[size_t(level)].totalCaptionColumn;
    return opts.captionColumn;
  }

  // Takes the block by value, so neither the caption nor what `derive` sets reaches the cached
  // sums or is added into an outer group's total.
  TotalBlock finished(TotalBlock b, const QString& caption) const {
    b.lines[0].texts[captionColumnOf(b.level)] = caption;
    b.summary = summary;
    if (opts.derive) opts.derive(b);
    return b;
  }

  void put(const GroupedLine& line) {
    if (!sheet) return;
    for (auto it = line.texts.begin(); it != line.texts.end(); ++it) sheet->setText(row, it.key(), it.value());
    for (auto it = line.numbers.begin(); it != line.numbers.end(); ++it) {
      sheet->setNumber(row, it.key(), it.value().toDouble());
      // The figures keep their column's format where the summary moves them.
      const auto f = opts.numberFormats.constFind(it.key() - numberShift);
      if (f != opts.numberFormats.constEnd()) sheet->setNumberFormat(SheetRange::cell(row, it.key()), *f);
    }
  }

  // Writes one row; `marker` and `kind` style it through the layout.
  void putRow(GroupedRowKind kind, RowKind style, const QString& marker, const GroupedLine& cells, int level,
            const QString& key, const QString& name, int item, int line, const std::optional<SheetFont>& font = {}) {
    // Counts up before writing, so `row` is always the last row written and starts one above the
    // first.
    ++row;
    if (sheet) {
      put(cells);
      layout->finishRow(*sheet, row, style, marker);
      // Comes after finishRow, so that the marker cell ends up blank for a row without a marker.
      if (marker.isEmpty() && layout->markerColumn() > 0) sheet->clearCell(row, layout->markerColumn());
      if (font) sheet->setFont({row, 1, row, layout->columnCount()}, *font);
    }
    out->rows.push_back({row, kind, level, key, name, item, line, cells});
  }

  // Zero or a negative count writes nothing; body relies on this when it subtracts the items that
  // stand on blank rows.
  void blanks(int n) {
    for (int i = 0; i < n; ++i)
      putRow(GroupedRowKind::Blank, RowKind::Blank, markerText(opts.blankMarker, RowKind::Blank), {}, -1, {}, {}, -1, 0);
  }

  // The group's name; a group without one shows its key, an empty key the level's empty name.
  QString headingText(const Node& n) const {
    if (!n.name.isEmpty()) return n.name;
    const GroupLevel& lv = opts.levels[size_t(n.level)];
    if (n.key.isEmpty()) return lv.emptyName;
    return lv.keyWhenNoName ? n.key : QString();
  }

  void heading(const Node& n) {
    const GroupLevel& lv = opts.levels[size_t(n.level)];
    GroupedLine cells;
    const int column = summary && lv.summaryHeadingColumn > 0 ? lv.summaryHeadingColumn : lv.headingColumn;
    cells.texts[column] = headingText(n);
    putRow(GroupedRowKind::Heading, RowKind::GroupHeading, markerText(lv.headingMarker, RowKind::GroupHeading), cells,
         n.level, n.key, headingText(n), -1, 0, lv.headingFont);
  }

  void total(const Node& n, const TotalBlock& b) {
    const GroupLevel& lv = opts.levels[size_t(n.level)];
    MarkerText m = lv.totalMarker;
    if (lv.lastTotalMarker && lastGroup[n.level] == &n) m = lv.lastTotalMarker;
    // The name as marker wins over both others, and the marker of the report's last group wins
    // over the ordinary one.
    const QString marker = lv.totalMarkerIsName ? n.name : markerText(m, RowKind::SubTotal);
    for (size_t i = 0; i < b.lines.size(); ++i)
      putRow(GroupedRowKind::Total, RowKind::SubTotal, marker, b.lines[i], n.level, n.key, headingText(n), -1, int(i),
           lv.totalFont);
  }

  // Notes take no serial number and are left out of the sums.
  void note(const GroupedItem& item) {
    const QString marker = item.marker ? *item.marker : markerText(opts.detailMarker, RowKind::Detail);
    for (size_t i = 0; i < item.lines.size(); ++i)
      putRow(GroupedRowKind::Detail, RowKind::Detail, marker, item.lines[i], -1, {}, {}, -1, int(i),
             item.font ? item.font : opts.detailFont);
  }

  // Writes the node's items; the number of them that stand on a blank row before its total.
  int details(const Node& n) {
    int onBlanks = 0;
    if (opts.serialPerGroup) serial = 0;
    for (const auto& [index, item] : n.items) {
      if (item.note) {
        note(item);
        continue;
      }
      // Skipped before the serial is raised, so the printed numbers run without a gap.
      if (item.summedOnly) continue;
      if (item.inPlaceOfBlank) ++onBlanks;
      ++serial;
      const QString marker = item.marker ? *item.marker : markerText(opts.detailMarker, RowKind::Detail);
      for (size_t i = 0; i < item.lines.size(); ++i) {
        GroupedLine cells = item.lines[i];
        if (i == 0 && opts.serialColumn > 0) {
          // A number cell holds thousandths: serial 7 is stored as 7000 and shows as 7.
          if (opts.serialAsText) cells.texts[opts.serialColumn] = QString::number(serial);
          else cells.numbers[opts.serialColumn] = Money::fromThousandths(qint64(serial) * 1000);
        }
        putRow(GroupedRowKind::Detail, RowKind::Detail, marker, cells, -1, {}, {}, index, int(i),
               item.font ? item.font : opts.detailFont);
      }
    }
    return onBlanks;
  }

  // Writes a group from the outside in: heading, inner groups, own items, blank rows, total, blank
  // rows. The root has no level and writes only what lies below it.
  void body(const Node& n) {
    const bool group = n.level >= 0;
    const GroupLevel* lv = group ? &opts.levels[size_t(n.level)] : nullptr;
    if (group && lv->heading) heading(n);
    for (const auto& c : n.children) body(*c);
    const int onBlanks = details(n);
    // Last means last in the whole report at that level, not last within its outer group.
    if (group && lv->total && (lv->totalAfterLast || lastGroup[n.level] != &n)) {
      const bool last = lastGroup[n.level] == &n;
      // Three blank rows wanted and two items standing on blanks leave one to write.
      blanks((last && lv->blankRowsBeforeLastTotal ? *lv->blankRowsBeforeLastTotal : lv->blankRowsBeforeTotal) -
             onBlanks);
      total(n, finished(sums(n), lv->totalCaption));
      if (lv->blankAfterLastTotal || lastGroup[n.level] != &n) blanks(lv->blankRowsAfterTotal);
    }
  }

  void summaryOf(const Node& n) {
    const int innermost = int(opts.levels.size()) - 1;
    const GroupLevel& lv = opts.levels[size_t(n.level)];
    // Leaves out the group and everything under it, yet its figures stay in the outer totals and
    // the grand total.
    if (!lv.inSummary) return;
    if (n.level == innermost) {
      // One row: the group's name and its totals.
      const TotalBlock b = finished(sums(n), QString());
      ++summarySerial;
      const int nameColumn = opts.summaryNameColumn > 0 ? opts.summaryNameColumn : lv.headingColumn;
      for (size_t i = 0; i < b.lines.size(); ++i) {
        GroupedLine cells = shifted(b.lines[i], numberShift);
        // finished has put an empty caption here. It goes before the name is set, as both may use
        // the same column.
        cells.texts.remove(captionColumnOf(n.level));
        if (i == 0) {
          cells.texts[nameColumn] = headingText(n);
          if (opts.summarySerialColumn > 0 && opts.summarySerialAsText)
            cells.texts[opts.summarySerialColumn] = QString::number(summarySerial);
          else if (opts.summarySerialColumn > 0)
            cells.numbers[opts.summarySerialColumn] = Money::fromThousandths(qint64(summarySerial) * 1000);
        }
        putRow(GroupedRowKind::Total, RowKind::Detail, markerText(opts.detailMarker, RowKind::Detail), cells, n.level,
             n.key, headingText(n), -1, int(i), lv.summaryFont);
      }
      return;
    }
    if (n.level >= 0) heading(n);
    for (const auto& c : n.children) summaryOf(*c);
    if (n.level >= 0) {
      TotalBlock b = finished(sums(n), lv.totalCaption);
      // Shifted only after `derive` has run, so that `derive` finds the figures in their declared
      // columns in the summary too.
      for (GroupedLine& l : b.lines) l = shifted(l, numberShift);
      total(n, b);
    }
  }

  void grand(const Node& root, bool writeRow) {
    // The result gets the grand total even when no row is written for it, and with its figures in
    // unshifted columns.
    out->grand = finished(sums(root), opts.grandCaption);
    out->grand.level = -1;
    if (!writeRow || !opts.grandTotal) return;
    blanks(blanksBeforeGrand);
    for (size_t i = 0; i < out->grand.lines.size(); ++i)
      putRow(GroupedRowKind::GrandTotal, RowKind::GrandTotal, markerText(opts.grandMarker, RowKind::GrandTotal),
           shifted(out->grand.lines[i], numberShift), -1, {}, {}, -1, int(i), opts.grandFont);
  }

  // Follows the last child down from the root. With A holding 1 and 2, and B holding 3, the last
  // groups are B and 3; group 2 is last only within A.
  void markLast(const Node& root) {
    const Node* n = &root;
    while (!n->children.empty()) {
      n = n->children.back().get();
      if (n->level >= 0 && n->level < 16) lastGroup[n->level] = n;
    }
  }
};

GroupedResult GroupedSheet::write(ReportSheet& sheet, const ReportLayout& layout, int firstRow) const {
  GroupedResult out;
  out.firstRow = firstRow > 0 ? firstRow : layout.firstBodyRow();
  Writer w{opt_, &sheet, &layout, &out, out.firstRow - 1};
  out.rows.reserve(size_t(items_) + lead_.size() + 16);  // a row an item, and a few more for the groups
  w.blanksBeforeGrand = opt_.blankRowsBeforeGrand;
  w.markLast(*root_);
  for (const GroupedItem& item : lead_) w.note(item);
  w.body(*root_);
  w.grand(*root_, true);
  // Equals the first row less one when nothing was written.
  out.lastRow = w.row;
  return out;
}

// Writes one row set per innermost group instead of its items. Notes are not written, and a body
// without levels gives only the grand total.
GroupedResult GroupedSheet::writeSummary(ReportSheet& sheet, const ReportLayout& layout, int firstRow) const {
  GroupedResult out;
  out.firstRow = firstRow > 0 ? firstRow : layout.firstBodyRow();
  Writer w{opt_, &sheet, &layout, &out, out.firstRow - 1};
  w.numberShift = opt_.summaryNumberShift;
  w.summary = true;
  w.blanksBeforeGrand = opt_.summaryBlankRowsBeforeGrand.value_or(opt_.blankRowsBeforeGrand);
  if (!opt_.levels.empty())
    for (const auto& c : root_->children) w.summaryOf(*c);
  w.grand(*root_, true);
  out.lastRow = w.row;
  return out;
}

// Lists each group before the groups inside it and the grand total at the end: A, 1, 2, B, 3,
// grand. Groups whose level prints no total are included.
std::vector<TotalBlock> GroupedSheet::totals() const {
  std::vector<TotalBlock> out;
  GroupedResult scratch;
  Writer w{opt_, nullptr, nullptr, &scratch, 0};
  std::function<void(const Node&)> walk = [&](const Node& n) {
    if (n.level >= 0) out.push_back(w.finished(w.sums(n), opt_.levels[size_t(n.level)].totalCaption));
    for (const auto& c : n.children) walk(*c);
  };
  walk(*root_);
  w.grand(*root_, false);
  out.push_back(scratch.grand);
  return out;
}

}  // namespace circ
