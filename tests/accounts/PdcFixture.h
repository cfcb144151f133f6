/*
 * Builds cheque receipts in memory and stores them for tests. SetUp adds its rows on top of those
 * of the base fixture, cheque() fills a receipt without touching the database, savePdc() stores
 * one in a transaction and hands back its number, and series() then shows where the number series
 * stand.
 */
#pragma once
// Post-dated cheques on the receipt fixture: the cheque series of unit U01, a bank, and a
// helper that saves a voucher the way the entry window does.
#include "ReceiptFixture.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/ui/frmListView.h"

namespace circ::test {

class PdcFixture : public ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('CPDC_U01', 'CP000001'), ('ZAV_PD_U01', 'ZP000001'),"
              " ('BRV_PD_U01', 'BP000001'), ('WKLY_PD_U01', 'WP000001')");
    db().exec("INSERT INTO " + masterDb + ".bankmaster (bank_code, bank_name, bank_location) VALUES"
              " ('SBI01', 'State Bank', 'Kottayam')");
    ctx().ProductGroupCode = "CMB00004";
  }

  // Each pair is a product code and an amount as text. The total is summed from the same amounts,
  // so 100 for ZAV and 50 for BRV give 150. The one date serves as receipt date and cheque date.
  static NewReceipt cheque(std::vector<std::pair<QString, QString>> lines, const QDate& date = {2012, 12, 20},
                       const QString& chequeNo = "445566") {
    NewReceipt p;
    p.date = date;
    p.agentCode = " A1 ";
    p.agentSerial = "S1";
    p.payType = 1;
    p.bankCode = "SBI01";
    p.chequeType = 0;
    p.chequeNo = chequeNo;
    p.chequeDate = date;
    p.remarks = "advance";
    for (const auto& [product, amount] : lines) {
      p.lines.push_back({product, Money::parse(amount)});
      p.total += Money::parse(amount);
    }
    return p;
  }

  QString savePdc(const NewReceipt& p, const QString& previewCode = {}) {
    QString code;
    // The number leaves the transaction body through the captured variable, so the body must have
    // run before the return.
    ReceiptPosting::inTransaction(db(), [&] { code = workingPdcStore(db()).save(p, ctx().ProductGroupCode, previewCode); });
    return code;
  }
  QString series() { return rows("SELECT no_id, no_value FROM numbersetup ORDER BY no_id").join(","); }
};

}  // namespace circ::test
