#pragma once
// A TCallDll bound to a fake library and a small customer, installed as the program's one
// wrapper (calculation service and limit check) for the test's lifetime, with a scripted
// user interaction and run context.
#include <gtest/gtest.h>

#include <memory>

#include "bridge/calldll.h"
#include "domain/edition.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "domain/testing/scripted_ui.h"
#include "fake_ro2009.h"
#include "packed.h"

namespace lyro::testing {

class CallDllTest : public ::testing::Test {
  protected:
    CallDllTest() : dll(FakeRO2009::Api()), installed_(dll), ui_(&ui), ctx_(&ctx) {
        kunde = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    }
    ~CallDllTest() override { AutoLibraryMemory = 1; }

    FakeRO2009 fake;
    TCallDll dll;
    ScriptedUserInteraction ui;
    FakeRunContext ctx;
    std::unique_ptr<TKunde> kunde;

  private:
    ScopedCallDll installed_;
    ScopedPort<UserInteraction> ui_;
    ScopedPort<RunContext> ctx_;
};

}  // namespace lyro::testing
