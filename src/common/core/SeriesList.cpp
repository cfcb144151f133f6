#include "common/core/SeriesList.h"

#include <QMutex>
#include <QRegularExpression>

namespace circ {

namespace {

// Codes of a unit's series carry the unit code, and those of a product's series the product
// code too, so that the codes of two units or two products never meet in a shared table.
const QList<SeriesName> kSeries{
    // One series for all units.
    {"AMDR_DOZ", "AR0001"},         // amendment reasons
    {"STYPE_DOZ", "ST0001"},        // survey types
    {"JE_CODE", "JE00062"},         // journal heads, after the heads every installation has
    {"COPY_NO", "CP00000186"},      // copy types, after the fixed ones
    {"SCHEME_NO", "SH0001"},        // schemes
    // One series per unit.
    {"GRP_{U}", "2"},               // user groups, after the administrators' group 1
    {"ROUTE_{U}", "DP{U}00001"},    // dropping points
    {"VEH_{U}", "RT{U}00001"},      // routes
    {"PR_{U}", "PP{U}00001"},       // pause profiles
    {"AG_{U}", "AG{U}00001"},       // agent groups
    {"AGENT_{U}", "AS{U}000001"},   // agent serial numbers
    {"PG_{U}", "PG{U}0001"},        // product groups
    {"INSP_{U}", "IN{U}00001"},     // territory officers
    {"SUB_{U}", "S{U}000000001"},   // subscribers: the unit code follows the first letter
    {"RA_{U}", "RA{U}00001"},       // residence associations
    {"well_{U}", "WW{U}00001"},     // well-wishers
    {"EVENT_{U}", "EV{U}00001"},    // events
    {"UN_{U}", "UN{U}00001"},       // unions
    {"SHK_{U}", "SH{U}00001"},      // shakhas
    {"SAKHA_{U}", "SK{U}00001"},    // shakha members
    {"FR_{U}", "FR{U}00000001"},    // free copies
    {"SP_{U}", "SP{U}00000001"},    // sponsor deals
    {"JX_{U}", "JX{U}00000001"},    // other-sales orders, and those of each sale type
    {"UV_{U}", "UV{U}00000001"},
    {"YH_{U}", "YH{U}00000001"},
    {"ZJ_{U}", "ZJ{U}00000001"},
    {"XN_{U}", "XN{U}00000001"},
    {"QB_{U}", "QB{U}00000001"},
    {"VJ_{U}", "VJ{U}00000001"},
    {"YQ_{U}", "YQ{U}00000001"},    // home-delivery deals
    {"BSD_{U}", "BSD{U}00000001"},  // evening-paper scheme records
    {"ZW_{U}", "ZW{U}00000001"},    // evening-paper scheme entries
    {"SC_{U}", "SC{U}00000001"},    // scheme heads
    {"SD_{U}", "SD{U}00000001"},    // scheme entries
    {"SCT_{U}", "CT{U}00000001"},   // scheme complaints
    {"CPDC_{U}", "PDC{U}000001"},   // post-dated cheques
    {"GRCPT_{U}", "GR{U}000001"},   // general receipts
    {"BL_{U}", "BL{U}000001"},      // bill numbers
    {"PI_{U}", "PI{U}000001"},      // proforma numbers
    // One series per product and unit.
    {"AR_{P}_{U}", "A{P}{U}00001"},        // areas
    {"{P}_AMD_{U}", "AM{P}{U}000001"},     // amendments
    {"T_{P}_AMD_{U}", "TA{P}{U}000001"},   // staged amendments
    {"{P}_PAMD_{U}", "PA{P}{U}000001"},    // promoter-canvassed amendments
    {"{P}_CREC_{U}", "RC{P}{U}000001"},    // receipts
    {"{P}_CIR_{U}", "RL{P}{U}000001"},     // receipt lines
    {"{P}_JOUR_{U}", "JR{P}{U}000001"},    // journal entries
    {"{P}_RET_{U}", "RN{P}{U}000001"},     // returns
    {"{P}_PD_{U}", "PD{P}{U}000001"},      // post-dated cheque lines
    {"SUR_{P}_{U}", "SV{P}{U}00001"},      // agent surveys
    {"BL_{P}_{U}", "BS{P}{U}000001"},      // bill sub-numbers
};

QString fill(QString text, const QString& product, const QString& unit) {
  return text.replace(QLatin1String("{P}"), product).replace(QLatin1String("{U}"), unit);
}

const QList<QRegularExpression>& patterns() {
  static const QList<QRegularExpression> out = [] {
    QList<QRegularExpression> p;
    for (const SeriesName& s : kSeries) {
      QString re = QRegularExpression::escape(s.key);
      re.replace(QLatin1String("\\{P\\}"), QLatin1String("[^_]+")).replace(QLatin1String("\\{U\\}"), QLatin1String("[^_]+"));
      p << QRegularExpression(QRegularExpression::anchoredPattern(re));
    }
    return p;
  }();
  return out;
}

QMutex g_lock;
QStringList g_unlisted;

}  // namespace

QList<std::pair<QString, QString>> seriesRows(const QStringList& products, const QStringList& units) {
  QList<std::pair<QString, QString>> out;
  for (const SeriesName& s : kSeries) {
    const bool perProduct = s.key.contains(QLatin1String("{P}")), perUnit = s.key.contains(QLatin1String("{U}"));
    for (const QString& u : perUnit ? units : QStringList{QString()})
      for (const QString& p : perProduct ? products : QStringList{QString()})
        out.append({fill(s.key, p, u), fill(s.firstCode, p, u)});
  }
  return out;
}

bool isListedSeries(const QString& key) {
  for (const QRegularExpression& re : patterns())
    if (re.match(key).hasMatch()) return true;
  return false;
}

void noteSeriesKey(const QString& key) {
  if (isListedSeries(key)) return;
  QMutexLocker l(&g_lock);
  if (!g_unlisted.contains(key)) g_unlisted << key;
}

QStringList unlistedSeriesKeys() {
  QMutexLocker l(&g_lock);
  return g_unlisted;
}

void forgetUnlistedSeriesKeys() {
  QMutexLocker l(&g_lock);
  g_unlisted.clear();
}

}  // namespace circ
