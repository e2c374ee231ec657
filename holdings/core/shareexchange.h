#pragma once
// The rules of the tax-free share exchange ("Skattefri aktieombytning") without its window: what
// the dialog starts with for the selected owner, the nominal amounts it shows, the check before
// anything is converted, and the conversion of a share to a new holding and unit size. The
// conversion keeps every amount: counts and unit sizes change by the ratios, prices by the
// inverse ratio, in every movement of both owners, every annual record and the customer's
// share limits of the ISIN.
#include <cstdint>
#include <memory>
#include <string>

namespace lyro {
class TAktie;
class TBusinessObj;
}  // namespace lyro

namespace lyro::holdings {

inline constexpr const char* kExchangeQuestion =
    "Alle køb og salg samt alle indtastede kurser vil blive omregnet for at passe til den nye "
    "beholdning. Vil du fortsætte?";
inline constexpr const char* kExchangeNotPositive =
    "Beholdning og stykstørrelse skal være større end 0.";

// The current and the new holding (counts) and unit sizes.
struct TShareExchange {
    double Old = 0;
    double New = 0;
    double OldStr = 0;
    double NewStr = 0;
};

// The owner's holding (the counts the holding checks use) and the unit size of the owner's
// last movement, as both the current and the new values; unit size 0 when the owner has no
// movement of the share.
TShareExchange ExchangeStart(const TAktie& share, std::uint8_t owner);

// A nominal amount as the dialog shows it: count x unit size.
double ExchangeNominel(double count, double unitSize);

// Why the exchange can't be converted (a holding or unit size not above 0, or a share without
// a movement of the owner: the conversion divides by them); empty when it can.
std::string ExchangeRefusal(const TShareExchange& exchange, const TAktie& share,
                            std::uint8_t owner);

// Converts the share: every movement of both owners (a split keeps its count and price), every
// annual price, and, when the share belongs to a customer, both persons' limit prices of its
// ISIN. Only for an exchange ExchangeRefusal accepts.
void ConvertShareExchange(TAktie& share, const TShareExchange& exchange);

// What a conversion changes, copied before it: the share and, when it belongs to a customer,
// the customer's share limits. Restore puts both back as they were copied, so an exchange
// dialog cancelled after converting leaves nothing converted.
class TExchangeUndo {
  public:
    explicit TExchangeUndo(TAktie& share);
    ~TExchangeUndo();
    void Restore();

  private:
    TAktie* share_;
    std::unique_ptr<TBusinessObj> shareCopy_;
    std::unique_ptr<TBusinessObj> limitsCopy_;  // nullptr without a customer
};

}  // namespace lyro::holdings
