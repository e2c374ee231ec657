// The customer list's questions: which answer each gives to Escape and the box's close (the one
// that changes nothing), and what the questions of an unfinished command say.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/core/customerarchive.h"
#include "app/core/src/listcommand.h"

namespace lyro::app {
namespace {

// Every question of the table that offers a choice names the answer that changes nothing as the
// one Escape and the close give: Ja in the questions of an unfinished command (Nej ends a claim),
// Nej in the system's own questions (Ja overwrites or deletes). A notice gives OK. A question
// added to the table without a row here fails.
TEST(ListQuestions, EscapeGivesTheAnswerThatChangesNothing) {
    const std::map<int, int> safe = {
        {kQOverwriteOwn, mrNo},    {kQUnknownMark, mrYes},   {kQMarkUnproved, mrYes},
        {kQMarkInDoubt, mrYes},    {kQOverwriteLocal, mrNo}, {kQDeleteAll, mrNo},
        {kQDeletePermanent, mrNo}, {kQDeleteYear, mrNo},     {kQDeleteRunNumbers, mrNo},
    };
    int questions = 0;
    for (int number = 0; number < 1000; ++number) {
        const ArchiveQuestion* q = FindArchiveQuestion(number);
        if (q == nullptr) continue;
        SCOPED_TRACE(number);
        if (!(q->Buttons & mbYes)) {
            EXPECT_EQ(q->Buttons, mbOK);
            EXPECT_EQ(EscapeModalResult(q->Buttons), mrOk);
            continue;
        }
        ++questions;
        ASSERT_TRUE(safe.count(number)) << "no safe answer named for question " << number;
        EXPECT_EQ(EscapeModalResult(q->Buttons), safe.at(number));
        // Where Nej acts, the default answer (Enter, or no window) changes nothing too.
        if (safe.at(number) == mrYes) {
            EXPECT_EQ(DefaultModalResult(q->Buttons), mrYes);
        }
    }
    EXPECT_EQ(questions, static_cast<int>(safe.size()));
}

}  // namespace
}  // namespace lyro::app
