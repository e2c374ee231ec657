#pragma once
// The two paper kinds as types, for code that handles shares and bonds alike (the holdings'
// windows, the paired share and bond reports): the paper class, its annual record, and how a
// customer lists, makes, adds and deletes a paper of the kind. Code that really differs between
// the kinds keeps its own branches on kShares.
#include <memory>
#include <utility>
#include <vector>

#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/obligation.h"

namespace lyro {

struct TShareKind {
    using Paper = TAktie;
    using Record = TAarligOplAktie;
    static constexpr bool kShares = true;

    // The customer's shares in their list order.
    static std::vector<TAktie*> Papers(const TKunde& customer) {
        std::vector<TAktie*> papers;
        for (int i = 0; i < customer.AktieCount(); ++i) papers.push_back(customer.GetAktie(i));
        return papers;
    }
    static std::unique_ptr<TAktie> New(TKunde& customer) { return customer.NewAktie(); }
    static void Add(TKunde& customer, std::unique_ptr<TAktie> paper) {
        customer.AddAktie(std::move(paper));
    }
    static void Delete(TKunde& customer, TAktie* paper) { customer.DeleteAktie(paper); }
};

struct TBondKind {
    using Paper = TObligation;
    using Record = TAarligOplObligation;
    static constexpr bool kShares = false;

    // The customer's bonds of both persons in their list order.
    static std::vector<TObligation*> Papers(const TKunde& customer) {
        std::vector<TObligation*> papers;
        for (int i = 0; i < customer.ObligationCount(2); ++i)
            papers.push_back(customer.GetObligation(i));
        return papers;
    }
    static std::unique_ptr<TObligation> New(TKunde& customer) { return customer.NewObligation(); }
    static void Add(TKunde& customer, std::unique_ptr<TObligation> paper) {
        customer.AddObligation(std::move(paper));
    }
    static void Delete(TKunde& customer, TObligation* paper) { customer.DeleteObligation(paper); }
};

}  // namespace lyro
