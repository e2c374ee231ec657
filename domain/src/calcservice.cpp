// The scoped binding of the calculation service to a customer.
#include "domain/calcservice.h"

namespace lyro {
namespace {

// The innermost open guard of this thread; each guard links to the one open before it.
thread_local ScopedCalcKunde* innermost = nullptr;

}  // namespace

ScopedCalcKunde::ScopedCalcKunde(TKunde* kunde, CalcService& service)
    : service_(service), bound_(kunde), previous_(service.GetKunde()), outer_(innermost) {
    service_.SetKunde(kunde);
    innermost = this;
}

ScopedCalcKunde::~ScopedCalcKunde() {
    innermost = outer_;
    if (previous_ != bound_) service_.SetKunde(previous_);
}

void ScopedCalcKunde::Forget(const TKunde* kunde) {
    for (ScopedCalcKunde* g = innermost; g != nullptr; g = g->outer_) {
        if (g->previous_ == kunde) g->previous_ = nullptr;
        if (g->bound_ == kunde) g->bound_ = nullptr;
    }
}

}  // namespace lyro
