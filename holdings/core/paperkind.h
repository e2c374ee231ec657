#pragma once
// The paper kinds as types, for code that handles shares and bonds alike: the paper class, its
// annual record, its master data dialog, and how a customer makes, adds, finds and deletes a
// paper of the kind. Code that really differs between the kinds keeps its own branches.
#include <memory>
#include <string>
#include <utility>

#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "holdings/core/ports.h"

namespace lyro::holdings {

struct TShareKind {
    using Paper = TAktie;
    using Record = TAarligOplAktie;
    static constexpr bool kShares = true;
    static constexpr TDataDialog kMasterDialog = TDataDialog::Share;

    static std::unique_ptr<TAktie> New(TKunde& customer) { return customer.NewAktie(); }
    static void Add(TKunde& customer, std::unique_ptr<TAktie> paper) {
        customer.AddAktie(std::move(paper));
    }
    static void Delete(TKunde& customer, TAktie* paper) { customer.DeleteAktie(paper); }
    static TAktie* Find(const TKunde& customer, const std::string& isin) {
        return customer.FindAktie(isin);
    }
};

struct TBondKind {
    using Paper = TObligation;
    using Record = TAarligOplObligation;
    static constexpr bool kShares = false;
    static constexpr TDataDialog kMasterDialog = TDataDialog::Bond;

    static std::unique_ptr<TObligation> New(TKunde& customer) { return customer.NewObligation(); }
    static void Add(TKunde& customer, std::unique_ptr<TObligation> paper) {
        customer.AddObligation(std::move(paper));
    }
    static void Delete(TKunde& customer, TObligation* paper) { customer.DeleteObligation(paper); }
    static TObligation* Find(const TKunde& customer, const std::string& isin) {
        return customer.FindObligation(isin);
    }
};

}  // namespace lyro::holdings
