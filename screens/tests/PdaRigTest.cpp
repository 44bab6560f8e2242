// The PDA in a new game on the in-game rig: messages added and posted as the
// simulation posts them, the inbox and its subject list in step, the body of
// the selected message, deletes with their sound, the blinking of the two
// message buttons on the test clock, and a held arrow's scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/entity/ActionFactory.h"
#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUITextBox.h"
#include "gui/core/actions/GUIActions.h"
#include "screens/PdaScreen.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/InGameRig.h"
#include "simulation/tests/kit/KitRecorders.h"

namespace ingame {
namespace {

constexpr CoreStatus kNo = screens::kNotHandled;

class PdaRig : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(rig.StartNewGame("Harrow Bay")) << rig.Failure();
    pda = PdaScreen::GetInstance();
    ASSERT_NE(pda, nullptr);
    kept = rig.Table().audioManager;
    rig.Table().audioManager = &audio;
  }
  void TearDown() override { rig.Table().audioManager = kept; }

  CoreStatus Run(const std::string& params) { return pda->Execute(nullptr, 0, params); }
  GUIListBox* List() { return dynamic_cast<GUIListBox*>(rig.Widget("lbPDASubjects")); }
  std::string Body() { return rig.Text("mltbPDABody"); }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < List()->GetLineCount(); ++i) out.push_back(List()->GetLine(i));
    return out;
  }
  int Sounds(const char* file) {
    int n = 0;
    for (const std::string& call : audio.calls) n += call.find(file) != std::string::npos;
    return n;
  }
  // The state whose model the button shows (each state has its own).
  int32_t ButtonState() {
    auto* button = dynamic_cast<GUIButton*>(rig.Widget("btnBMMessages"));
    if (!button || !button->GetModel()) return -1;
    for (int32_t state : {4, 3, 1, 0}) {
      if (button->GetModel() == button->GetStateModel(state)) return state;
    }
    return -1;
  }
  uint32_t Post(const std::string& subject) {
    const uint32_t id = pda->AddMessage(subject, subject + " body");
    pda->PostMessage(id);
    return id;
  }
  // Time on the test clock in frames of a sixtieth.
  void Seconds(float s) { rig.Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  InGameRig rig;
  PdaScreen* pda = nullptr;
  simkit::RecordingAudio audio{nullptr, kEntityType_Base};
  cEntity_AudioManager* kept = nullptr;
};

TEST_F(PdaRig, StoreAndInboxTable) {
  EXPECT_TRUE(pda->Inbox().empty());
  EXPECT_EQ(pda->NextMessageId(), 1000u);
  struct Case {
    const char* name;
    uint32_t post;  // 0xFFFFFFFF: a new run-time message
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"run-time message gets id 1000", 0xFFFFFFFFu, {"Fine issued"}},
      {"built-in id 0 at the top", 0, {"Airline contracts are now available", "Fine issued"}},
      {"an id never added changes nothing", 500, {"Airline contracts are now available", "Fine issued"}},
      {"built-in 20 keeps its text", 20, {"Warning", "Airline contracts are now available", "Fine issued"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.post == 0xFFFFFFFFu) EXPECT_EQ(Post("Fine issued"), 1000u);
    else pda->PostMessage(c.post);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(pda->Inbox().size(), c.lines.size());
  }
  std::string subject, body;
  ASSERT_TRUE(pda->GetMessage(21, &subject, &body));
  EXPECT_EQ(body, "Your airport is in debt for the second month in a row.  You are in extreme danger of going bankrupt!");
  EXPECT_FALSE(pda->GetMessage(22, &subject, &body));
}

// A notice repeated with nothing posted between (the simulation repeats some
// every game hour) is stored and listed once, and announced each time; once
// another notice came between, it is listed anew.
TEST_F(PdaRig, ARepeatedNoticeIsListedOnceUntilAnotherComesBetween) {
  const uint32_t first = Post("Airport not functional");
  Seconds(11.0f);
  ASSERT_FALSE(pda->Blinking());
  for (int hour = 0; hour < 500; ++hour) EXPECT_EQ(Post("Airport not functional"), first);
  EXPECT_TRUE(pda->Blinking()) << "the repeat is announced";
  EXPECT_EQ(Sounds("INT_mail.wav"), 2);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Airport not functional"});
  EXPECT_EQ(pda->NextMessageId(), first + 1) << "one stored copy";
  Post("Blizzard!");
  EXPECT_NE(Post("Airport not functional"), first);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Airport not functional", "Blizzard!", "Airport not functional"}));
  // A built-in message posted twice in a row is listed once as well.
  pda->PostMessage(20);
  pda->PostMessage(20);
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(PdaRig, AnnouncingBlinkingAndHolding) {
  Post("First");
  EXPECT_EQ(Sounds("INT_mail.wav"), 1);
  EXPECT_TRUE(rig.Visible("sttIGPDAMessage"));
  EXPECT_EQ(rig.Text("sttIGPDAMessage"), "First");
  EXPECT_TRUE(pda->Blinking());
  // A frame past each second: sixty float steps of a sixtieth fall just
  // short of one second.
  Seconds(1.05f);
  EXPECT_EQ(ButtonState(), 4) << "state 4 after a second";
  Seconds(1.0f);
  EXPECT_EQ(ButtonState(), 3);
  Seconds(1.0f);
  Post("Second");
  EXPECT_EQ(Sounds("INT_mail.wav"), 1) << "no second sound while blinking";
  EXPECT_EQ(rig.Text("sttIGPDAMessage"), "First");
  // Held: the countdowns stop.
  EXPECT_EQ(Run("PauseBlinking"), kNo);
  EXPECT_EQ(ButtonState(), 1);
  Seconds(20.0f);
  EXPECT_TRUE(pda->Blinking());
  EXPECT_EQ(Run("ResumeBlinking"), kNo);
  EXPECT_EQ(ButtonState(), 3);
  Seconds(6.5f);
  EXPECT_TRUE(pda->Blinking());
  Seconds(1.0f);
  EXPECT_FALSE(pda->Blinking()) << "ten seconds of blinking in all";
  EXPECT_EQ(ButtonState(), 3);
  EXPECT_FALSE(rig.Visible("sttIGPDAMessage"));
  EXPECT_EQ(rig.Text("sttIGPDAMessage"), "");
}

TEST_F(PdaRig, OpenPdaListsSilentlyAndShowStopsBlinking) {
  Post("Before");
  ASSERT_TRUE(pda->Blinking());
  rig.Widget("scnPDA")->OnMessage(0, screens::kMsgShow, 0);
  EXPECT_FALSE(pda->Blinking()) << "show stops the blinking";
  EXPECT_FALSE(rig.Visible("sttIGPDAMessage"));
  audio.calls.clear();
  Post("While open");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"While open", "Before"}));
  EXPECT_TRUE(audio.calls.empty());
  EXPECT_FALSE(pda->Blinking());
  // A long frame flips the buttons once.
  rig.Widget("scnPDA")->OnMessage(0, screens::kMsgHide, 0);
  Post("Later");
  pda->Update(2.5f);
  EXPECT_EQ(ButtonState(), 4);
}

TEST_F(PdaRig, SelectAndDeleteTable) {
  for (const char* s : {"m0", "m1", "m2", "m3", "m4"}) Post(s);
  audio.calls.clear();
  struct Case {
    const char* name;
    int32_t select;  // -2: leave the selection
    const char* command;
    CoreStatus result;
    std::vector<std::string> lines;
    int32_t selectionAfter;
    std::string body;
    int deleteSounds;
  };
  const Case cases[] = {
      {"select shows the body", 1, "SelectMessage", status::Ok, {"m4", "m3", "m2", "m1", "m0"}, 1, "m3 body", 0},
      {"no selection empties the body", -1, "SelectMessage", status::Ok, {"m4", "m3", "m2", "m1", "m0"}, -1, "", 0},
      {"delete without selection", -1, "DeleteMessage", status::Ok, {"m4", "m3", "m2", "m1", "m0"}, -1, "", 0},
      {"delete the last selects the new last", 4, "DeleteMessage", status::Ok, {"m4", "m3", "m2", "m1"}, 3,
       "m1 body", 1},
      {"delete in the middle keeps the place", 1, "DeleteMessage", status::Ok, {"m4", "m2", "m1"}, 1, "m2 body", 2},
      {"unknown word", -2, "Archive", kNo, {"m4", "m2", "m1"}, 1, "m2 body", 2},
      {"empty text", -2, "", kNo, {"m4", "m2", "m1"}, 1, "m2 body", 2},
      {"delete all", -2, "DeleteAll", status::Ok, {}, -1, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.select != -2) List()->SetSelection(c.select);
    EXPECT_EQ(Run(c.command), c.result);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(pda->Inbox().size(), c.lines.size()) << "inbox and list in step";
    EXPECT_EQ(List()->GetSelection(), c.selectionAfter);
    EXPECT_EQ(Body(), c.body);
    EXPECT_EQ(Sounds("INT_delmail.wav"), c.deleteSounds);
  }
  // Records stay: a deleted message can be posted again.
  pda->PostMessage(1002);
  EXPECT_EQ(Lines(), std::vector<std::string>{"m2"});
}

TEST_F(PdaRig, ASelectionPastTheInboxShowsNothing) {
  Post("only");
  // A line the inbox does not have (written to the list by someone else).
  List()->AddLine("stray");
  List()->SetSelection(1);
  EXPECT_EQ(Run("SelectMessage"), status::Ok);
  EXPECT_EQ(Body(), "");
}

TEST_F(PdaRig, HeldArrowScrollsAndStopsOnReleaseHideAndReset) {
  for (int i = 0; i < 30; ++i) Post("line " + std::to_string(i));
  GA_MessageRepeater* repeater = GA_MessageRepeater::GetInstance();
  ASSERT_NE(repeater, nullptr);
  List()->SetTopLine(0);
  EXPECT_EQ(Run("SubjectsDecreaseStart"), status::Ok);
  EXPECT_EQ(List()->GetTopLine(), 1) << "one line at once";
  EXPECT_TRUE(repeater->IsRepeating(List()));
  Seconds(0.55f);
  EXPECT_GE(List()->GetTopLine(), 5) << "then one every 0.1 s";
  EXPECT_EQ(Run("SubjectsDecreaseEnd"), status::Ok);
  EXPECT_FALSE(repeater->IsRepeating(List()));

  struct Case {
    const char* name;
    void (*stop)(PdaRig*);
  };
  const Case cases[] = {
      {"hiding the PDA", [](PdaRig* t) { t->rig.Widget("scnPDA")->OnMessage(0, screens::kMsgHide, 0); }},
      {"the PDA's reset", [](PdaRig* t) { t->pda->Reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.Widget("scnPDA")->OnMessage(0, screens::kMsgShow, 0);
    EXPECT_EQ(Run("SubjectsIncreaseStart"), status::Ok);
    ASSERT_TRUE(repeater->IsRepeating(List()));
    c.stop(this);
    EXPECT_FALSE(repeater->IsRepeating(List()));
  }
  EXPECT_TRUE(pda->Inbox().empty());
  EXPECT_EQ(pda->NextMessageId(), 1000u);
}

TEST_F(PdaRig, ArchiveRoundTripRenumbersRunTimeMessages) {
  const uint32_t a = Post("a");
  pda->PostMessage(11);
  const uint32_t b = Post("b");
  pda->PostMessage(a);
  const std::vector<PdaArchive::Entry> posted = pda->PostedEntries();
  ASSERT_EQ(posted.size(), 4u);
  EXPECT_EQ(posted[0].id, a);
  EXPECT_EQ(posted[1].id, b);
  pda->Reset();
  const uint32_t x = pda->StoreMessage("b", "b body");
  pda->RestorePosted({{x, 0}, {11, 0}, {999, 0}});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "Airline contract negotiations complete"}))
      << "an unknown id is skipped";
  EXPECT_FALSE(pda->Blinking()) << "restoring announces nothing";
}

// The open PDA's next frame draws the selected message's subject in the
// list and its body beside it; a message not selected has no body drawn, and
// once the PDA is closed neither is drawn.
TEST_F(PdaRig, TheNextFrameDrawsTheSelectedMessage) {
  for (const char* subject : {"m0", "m1", "m2"}) Post(subject);
  rig.Widget("scnPDA")->OnMessage(0, screens::kMsgShow, 0);
  rig.Frames(2);
  List()->SetSelection(1);
  ASSERT_EQ(Run("SelectMessage"), status::Ok);
  ASSERT_EQ(Body(), "m1 body");
  // A draw of that text; the body box wraps its text, so blanks and line
  // breaks count as one blank.
  const auto drawn = [](const std::vector<fake3d::DrawCall>& draws, const std::string& text) {
    for (const fake3d::DrawCall& call : draws) {
      std::string flat;
      for (char ch : call.text) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r';
        if (!blank) flat += ch;
        else if (!flat.empty() && flat.back() != ' ') flat += ' ';
      }
      if (!flat.empty() && flat.back() == ' ') flat.pop_back();
      if (flat == text) return true;
    }
    return false;
  };
  struct Case {
    const char* name;
    bool open;
    const char* text;
    bool drawn;
  };
  const Case cases[] = {
      {"the selected subject", true, "m1", true},
      {"its body", true, "m1 body", true},
      {"another message's body", true, "m0 body", false},
      {"the subject with the PDA closed", false, "m1", false},
      {"the body with the PDA closed", false, "m1 body", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.open && rig.Visible("scnPDA")) rig.Widget("scnPDA")->OnMessage(0, screens::kMsgHide, 0);
    EXPECT_EQ(rig.Visible("scnPDA"), c.open);
    EXPECT_EQ(drawn(rig.NextFrameDraws(), c.text), c.drawn);
  }
}

}  // namespace
}  // namespace ingame
