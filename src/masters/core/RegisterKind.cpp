/*
 * Describes six master registers as data: their boxes, list columns, messages, default users and
 * the tables whose rows block a deletion. Small helpers build single fields and columns, two
 * layout functions build what similar registers share, and a make function per register adds the
 * rest. Each description is built on first use and then shared as a constant, so the accessors
 * return references to the same objects every time. The order of a register's columns matters,
 * because writeBackRow() walks them from the left and stops at the first one without a write-back
 * function.
 */
#include "masters/core/RegisterKind.h"

#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "masters/core/Lookups.h"

namespace circ {

namespace {

// The stored text of a column (NULL as empty).
std::function<QString(const RegisterRecord&)> col(const QString& column) {
  // The name is captured by copy because the function outlives the argument: it is stored in a
  // column of a register that lives as long as the program.
  return [column](const RegisterRecord& r) { return r.value(column).toString(); };
}

// One database column serves both the list and the write-back after an edit. The empty fourth
// value is the place for an SQL expression, which the Period column of the events uses.
RegisterColumn shown(const QString& header, int twips, const QString& column) {
  return {header, twips, column, QString(), col(column)};
}
// A column without a header that only the write-back after an edit fills.
RegisterColumn writtenBack(const QString& column) { return {QString(), -1, QString(), QString(), col(column)}; }
// The null function ends the walk in writeBackRow(), so this filler belongs after the last column
// that is written back.
RegisterColumn unused() { return {QString(), -1, QString(), QString(), nullptr}; }

// An empty `required` means that the box has no message and may stay empty, as with Remarks.
// Whatever is not set here keeps the defaults of RegisterField.
RegisterField text(const QString& box, const QString& label, const QString& column, const QString& required,
                   bool editKeepsBlanks) {
  RegisterField f;
  f.box = box;
  f.label = label;
  f.column = column;
  f.required = required;
  f.editKeepsBlanks = editKeepsBlanks;
  return f;
}

// A date box: never required, stored as picked.
RegisterField date(const QString& box, const QString& label, const QString& column) {
  RegisterField f = text(box, label, column, {}, false);
  f.kind = RegisterFieldKind::Date;
  return f;
}

// A read-only code box filled by F1 from `lookup`; its name shows in `nameBox` and travels under
// `nameAlias`, read from `nameTable` by its `nameKey` column.
RegisterField lookupField(RegisterField code, const QString& nameBox, const QString& nameAlias,
                          const QString& nameTable, const QString& nameKey, const QString& nameColumn,
                          std::function<LookupRequest(const WorkingYear&)> lookup) {
  // `code` comes in as a finished text field and is taken by value, so its box, label, column and
  // required message survive while the kind and the name parts are set on the copy.
  code.kind = RegisterFieldKind::Lookup;
  code.nameBox = nameBox;
  code.nameAlias = nameAlias;
  code.nameTable = nameTable;
  code.nameKey = nameKey;
  code.nameColumn = nameColumn;
  code.lookup = std::move(lookup);
  return code;
}

const QString kName = QStringLiteral("Please Enter The Name.   ");
const QString kLocation = QStringLiteral("Please Enter the Location.   ");
const QString kPhone = QStringLiteral("Please Enter The Phone Number.   ");
const QString kAddress = QStringLiteral("Please enter the Address.   ");
const QString kCode = QStringLiteral("Please Enter The Code.   ");

// The column jx_wel_code holds codes of several registers, and jx_wel_by tells which one a code
// belongs to: 0 for the older shakhas, 1 for the residence associations, 2 for the well wishers. A
// wrong kind would check the orders of another register.
RegisterReference otherSalesOrders(int kind, const QString& what) {
  return {"circ_jx", "jx_wel_code", "jx_wel_by", kind,
          "This " + what + " is named by other-sales orders and cannot be deleted.   ", true};
}

// The association layout, shared by the older shakha register.
RegisterKind associationLayout(const QString& prefix, const QString& nameBox) {
  // Every database column is derived from the prefix: "ra" gives ra_name, ra_contact and so on.
  // The table, captions, series and references are left to the caller.
  RegisterKind k;
  k.codeRequired = kCode;
  k.fields = {text(nameBox, "Name", prefix + "_name", kName, true),
              text("TxContactPerson", "Contact Person", prefix + "_contact",
                   "Please Enter The Contact Person.   ", true),
              text("TxLocation", "Location", prefix + "_location", kLocation, true),
              text("TxPhone", "Phone", prefix + "_phone", kPhone, true),
              text("TxRemarks", "Remarks", prefix + "_remarks", {}, true)};
  k.columns = {shown("Code", 1280, prefix + "_code"),
               shown("Name", 4800, prefix + "_name"),
               shown("Contact Person", 3000, prefix + "_contact"),
               shown("Location", 2400, prefix + "_location"),
               writtenBack(prefix + "_phone"),
               writtenBack(prefix + "_remarks"),
               unused()};
  k.codeColumn = prefix + "_code";
  k.editUsers = {"1", "9"};
  return k;
}

RegisterKind makeAssociations() {
  RegisterKind k = associationLayout("ra", "TxName");
  k.key = "resassociation";
  k.table = "circ_resassociation";
  k.seriesPrefix = "RA_";
  k.listForm = "frmResAssociationList";
  k.listCaption = k.listTitle = "Residence Association List";
  k.gridName = "GrRes";
  k.masterForm = "frmResAssociationMaster";
  k.masterCaption = k.masterTitle = "Residence Association";
  k.recordName = "Residence Association";
  // The message is built from recordName at this moment, so the name has to be assigned first.
  k.references = {otherSalesOrders(1, k.recordName)};
  return k;
}

RegisterKind makeOlderShakhas() {
  RegisterKind k = associationLayout("shk", "TxShakhaName");
  k.key = "shakha_older";
  k.table = "circ_shakha";
  k.seriesPrefix = "SHK_";
  // Index 1 is the Name column of associationLayout(); reordering the columns there would rename
  // the wrong one.
  k.columns[1].header = "Shakha Name";
  k.listForm = "frmShakhaList";
  k.listCaption = k.listTitle = "Shakha List";
  k.gridName = "GrShakha";
  k.masterForm = "frmShakhaMaster";
  k.masterCaption = k.masterTitle = "Shakha Master";
  k.recordName = "Shakha";
  k.references = {otherSalesOrders(0, k.recordName)};
  return k;
}

RegisterKind makeWellWishers() {
  RegisterKind k;
  k.key = "wellwisher";
  k.table = "circ_wellwisher";
  k.codeColumn = "well_code";
  k.codeRequired = kCode;
  k.seriesPrefix = "well_";
  k.fields = {text("TxName", "Name", "well_name", kName, true),
              text("TxLocation", "Location", "well_location", kLocation, true),
              text("TxPhone", "Phone", "well_phone", kPhone, true),
              text("TxRemarks", "Remarks", "well_remarks", {}, true)};
  k.listForm = "frmWellWisherList";
  k.listCaption = "Well Wisher";
  k.listTitle = "Well Wisher List";
  k.gridName = "GrWellwisher";
  k.masterForm = "frmWellWisherMaster";
  k.masterCaption = k.masterTitle = "Well Wisher";
  // Two fillers bring the list to seven columns, the same number as in the other registers, as
  // there is no contact person here.
  k.columns = {shown("Code", 1280, "well_code"), shown("Name", 4800, "well_name"),
               shown("Location", 5400, "well_location"), writtenBack("well_phone"),
               writtenBack("well_remarks"), unused(), unused()};
  k.editUsers = {"1", "9"};
  // The guards are flags joined with |. This register guards new saves and edits, while the events
  // guard new saves and deletions.
  k.yearGuard = YearOnNewSave | YearOnEdit;
  k.recordName = "Well Wisher";
  k.references = {otherSalesOrders(2, k.recordName)};
  return k;
}

RegisterKind makeEvents() {
  RegisterKind k;
  k.key = "event";
  k.table = "circ_event";
  k.codeColumn = "event_code";
  k.codeRequired = kCode;
  k.seriesPrefix = "EVENT_";
  k.productColumn = "event_pdt_code";
  k.fields = {text("TxName", "Name", "event_name", kName, true), date("DtFrom", "From Date", "event_from"),
              date("DtTo", "To Date", "event_to"),
              text("TxLocation", "Location", "event_location", kLocation, true),
              text("TxRemarks", "Remarks", "event_remarks", {}, true)};
  k.listForm = "frmEventList";
  k.listCaption = k.listTitle = "Event List";
  k.gridName = "GrEvent";
  k.masterForm = "frmEventMaster";
  k.masterCaption = k.masterTitle = "Event Master";
  // The period is formed in two places: the list takes it from the SQL expression, a row written
  // back after an edit from eventPeriod(). A change of format in one needs the same change in the
  // other, or an edited row would look different from its neighbours.
  k.columns = {shown("Code", 1280, "event_code"), shown("Event Name", 4800, "event_name"),
               shown("Location", 3000, "event_location"), {"Period", 2400, "event_period",
                "CONCAT(DATE_FORMAT(t.event_from, '%d-%b-%Y'), ' To ', DATE_FORMAT(t.event_to, '%d-%b-%Y'))",
                eventPeriod},
               unused(), unused(), unused()};
  k.editUsers = {"1", "9"};
  k.yearGuard = YearOnNewSave | YearOnDelete;
  k.recordName = "Event";
  // The kind column is empty because sch_event_code needs no kind to tell registers apart, unlike
  // the reference in otherSalesOrders().
  k.references = {{"circ_schemedet", "sch_event_code", {}, 0,
                    "This Event is named by scheme enrolments and cannot be deleted.   "}};
  return k;
}

// The union and shakha layouts: name, address, town, pin, a looked-up code, office bearers.
QList<RegisterField> officeBearers(const QString& prefix) {
  return {text("TxPresident", "President", prefix + "_president", "Please enter the President Name.   ", false),
          text("TxPresidentMob", "President Mobile", prefix + "_president_mob",
               "Please enter the President Mobile No.   ", false),
          text("TxSec", "Secretary", prefix + "_secretary", "Please enter the Sectretary Name.   ", false),
          text("TxSecMob", "Secretary Mob", prefix + "_secretary_mob", "Please enter the Sectretary Mobile No.   ",
               false)};
}
QList<RegisterField> address(const QString& prefix) {
  return {text("TxName", "Name", prefix + "_name", kName, true),
          text("TxAdd1", "Address 1", prefix + "_add1", kAddress, false),
          text("TxAdd2", "Address 2", prefix + "_add2", kAddress, false),
          text("TxTown", "Town", prefix + "_town", "Please enter the Town.   ", false),
          text("TxPin", "Pincode", prefix + "_pin", "Please enter the Pincode.   ", false)};
}
// A union or shakha register: the address, the looked-up `code` and the office bearers, listed
// by code, name (under `nameHeader`), town and pin, an edit writing back `writtenBackColumns`.
RegisterKind organisationLayout(const QString& prefix, const QString& codeColumn, const QString& nameHeader,
                                const RegisterField& code, const QStringList& writtenBackColumns) {
  // The boxes follow in the order address, looked-up code, office bearers. The columns are four
  // shown ones, then the written-back ones, then one filler, so two names in `writtenBackColumns`
  // make seven columns in all.
  RegisterKind k;
  k.codeColumn = codeColumn;
  k.fields = address(prefix) << code << officeBearers(prefix);
  k.columns = {shown("Code", 1280, codeColumn), shown(nameHeader, 4800, prefix + "_name"),
               shown("Town", 3000, prefix + "_town"), shown("Pin", 2400, prefix + "_pin")};
  for (const QString& c : writtenBackColumns) k.columns << writtenBack(c);
  // The filler goes last, since writeBackRow() would never reach a column placed after it.
  k.columns << unused();
  k.keepBoxesForUnknownCode = true;
  return k;
}

RegisterKind makeUnions() {
  RegisterField district =
      lookupField(text("TxDistCode", "District", "union_district", "Please Select the District.   ", false),
                  "TxDistName", "district_name", "districtmaster", "District_code", "District_name",
                  [](const WorkingYear&) { return districtLookup(); });
  district.nameInYear = false;  // the one district master the district window keeps
  // district_name is no field of the union itself but the alias given to lookupField() above,
  // under which the looked-up name travels in the record. The two spellings must agree, or the
  // write-back would find no value.
  RegisterKind k = organisationLayout("union", "union_id", "Union Name", district, {"unit_code", "district_name"});
  k.key = "union";
  k.table = "circ_union";
  k.codeRequired = kCode;
  k.seriesPrefix = "UN_";
  k.listForm = "frmUnionList";
  k.listCaption = k.listTitle = "Union List";
  k.gridName = "GrUnion";
  k.masterForm = "frmUnionMaster";
  k.masterCaption = k.masterTitle = "Union Master";
  k.editUsers = {"1", "9"};
  k.recordName = "Union";
  k.references = {{"circ_shakhamaster", "shakha_union", {}, 0,
                   "This Union still has shakhas and cannot be deleted.   "}};
  return k;
}

RegisterKind makeShakhas() {
  const RegisterField unionCode =
      lookupField(text("TxUnionCode", "Union", "shakha_union", "Please Select the Union.   ", false),
                  "TxUnionName", "union_name", "circ_union", "union_id", "union_name",
                  [](const WorkingYear& year) { return unionLookup(year.unit, year); });
  // An edited row is written back as code, name, town, pin, union name and president. The union
  // name comes from the alias of the lookup, the others from the shakha's own columns.
  RegisterKind k =
      organisationLayout("shakha", "shakha_id", "Shakha Name", unionCode, {"union_name", "shakha_president"});
  // The number goes before the address boxes that the layout has already added. It is an ordinary
  // entered field; the record is identified by shakha_id, not by this number.
  k.fields.prepend(text("TxShakhaNo", "Shakha No", "shakha_no", "Please enter the Shakha No.   ", false));
  k.key = "shakha";
  k.table = "circ_shakhamaster";
  k.seriesPrefix = "SAKHA_";
  k.listForm = "frmShakhaListNew";
  k.listCaption = k.listTitle = "Shakha List";
  k.gridName = "GrShakha";
  k.masterForm = "frmShakhaMasterNew";
  k.masterCaption = k.masterTitle = "Shakha Master";
  k.editUsers = {"1", "215"};
  k.recordName = "Shakha";
  k.references = {{"circ_schemedet", "sch_shakha_code", {}, 0,
                   "This Shakha is credited with scheme enrolments and cannot be deleted.   "}};
  return k;
}

// A register is made once, on its first use.
template <RegisterKind (*make)()>
const RegisterKind& madeOnce() {
  // The make function is a template argument, so each register gets its own static object. C++
  // initializes it once even when several threads arrive together, and references to it stay valid
  // until the program ends.
  static const RegisterKind k = make();
  return k;
}

}  // namespace

// The unit is part of the key: unions of a unit "01" use "UN_01", so another unit has a different
// series.
QString RegisterKind::seriesKey(const QString& unitCode) const { return seriesPrefix + unitCode; }

// The register's key names the setting, so "shakha_edit" and "shakha_older_edit" are configured
// separately although both registers are called Shakha. `editUsers` is the default list handed
// along.
bool RegisterKind::mayEdit(const QString& userId) const { return Config::permits(key + "_edit", editUsers, userId); }
bool RegisterKind::mayDelete(const QString& userId) const {
  // None of the make functions sets deleteUsers, so the default from the declaration applies to
  // all six registers.
  return Config::permits(key + "_delete", deleteUsers, userId);
}

const RegisterKind& residenceAssociations() { return madeOnce<makeAssociations>(); }
const RegisterKind& wellWishers() { return madeOnce<makeWellWishers>(); }
const RegisterKind& events() { return madeOnce<makeEvents>(); }
const RegisterKind& unions() { return madeOnce<makeUnions>(); }
const RegisterKind& shakhas() { return madeOnce<makeShakhas>(); }
const RegisterKind& olderShakhas() { return madeOnce<makeOlderShakhas>(); }
// Builds whichever registers have not been used yet. The pointers lead to static objects, so the
// caller must not delete them.
QList<const RegisterKind*> allRegisters() {
  return {&residenceAssociations(), &wellWishers(), &events(), &unions(), &shakhas(), &olderShakhas()};
}

// The record has to carry event_from and event_to, the two date boxes of the event register; the
// period itself is not stored.
QString eventPeriod(const RegisterRecord& r) {
  return shortDate(r.value("event_from").toDate()) + " To " + shortDate(r.value("event_to").toDate());
}

QStringList writeBackRow(const RegisterKind& kind, const RegisterRecord& r) {
  QStringList out;
  for (const RegisterColumn& c : kind.columns) {
    // Stopping, not skipping, keeps each text at the index of its column. An association row
    // yields six texts (four shown, two written back), a well wisher five and an event four.
    if (!c.writeBack) break;
    out << c.writeBack(r);
  }
  return out;
}

// The unit is bound as a parameter, while the schema name has to be put into the SQL text because
// placeholders cannot stand for identifiers. The headers at the end follow the order of the
// selected columns, code before name.
LookupRequest unionLookup(const QString& unitCode, const WorkingYear& year) {
  return {"SELECT union_id, union_name FROM " + qualified(year.finDb, "circ_union") +
              " WHERE unit_code = ? ORDER BY union_name",
          {unitCode},
          2,
          "Union",
          4000,
          {{0, "Union Code"}, {4000, "Union Name"}}};
}

}  // namespace circ
