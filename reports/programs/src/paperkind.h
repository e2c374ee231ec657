#pragma once
// The two paper kinds the share and bond report programs run over: whether the kind is the
// shares, and the customer's papers of the kind in their list order. The traits types of the
// paired share and bond programs derive from them.
#include <vector>

#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/obligation.h"

namespace lyro {

struct TAktiePapers {
    static constexpr bool Aktie = true;
    static std::vector<TAktie*> Papers(TKunde& kunde) {
        std::vector<TAktie*> papers;
        for (int i = 0; i < kunde.AktieCount(); ++i) papers.push_back(kunde.GetAktie(i));
        return papers;
    }
};

struct TObligationPapers {
    static constexpr bool Aktie = false;
    static std::vector<TObligation*> Papers(TKunde& kunde) {
        std::vector<TObligation*> papers;
        for (int i = 0; i < kunde.ObligationCount(2); ++i) papers.push_back(kunde.GetObligation(i));
        return papers;
    }
};

}  // namespace lyro
