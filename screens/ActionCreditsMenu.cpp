/*
 * Runs the credits screen: "show" restarts the page cycle and "hide" stops it. While the cycle
 * runs, Update counts the frame time down and, each time the timer runs out, moves to the next of
 * the three page scenes under "scnCredits". Reset is called from the constructor, and again by
 * StartPages when the GUI has a world but no alternate-art page; it builds that hidden page out of
 * five text lines. Each page change draws a number: zero shows the alternate-art page in place of
 * all three pages, and any other draw rewrites the team lines, with a draw of one putting the
 * alternative line into every team text.
 */
#include "screens/ActionCreditsMenu.h"

#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "platform/Random.h"
#include "screens/CreditsTexts.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionCreditsMenu";
// Seconds that each of the first two pages stays up; the third page uses kLongPage instead.
constexpr float kShortPage = 6.0f;
constexpr float kLongPage = 10.0f;
// Page scenes by page index; Update makes visible only the one whose index equals page.
constexpr const char* kPages[3] = {"scnQuillmoor", "scnOrbanet", "scnTessaline"};

struct AltLine {
  const char* name;
  float y;
  const char* text;
};
// The alternate-art page's texts from top to bottom. Each y is that line's offset below the page's
// origin, and BuildAltArtPage spawns one static text per entry.
constexpr AltLine kAltLines[5] = {
    {"sttCAltHeader", -2.8046875f, "Alternate Art:"},
    {"sttCAltTeam1", -4.5618305f, credits::kAltArtLines[0]},
    {"sttCAltTeam2", -6.3189731f, credits::kAltArtLines[1]},
    {"sttCAltTeam3", -8.0761166f, credits::kAltArtLines[2]},
    {"sttCAltTeam4", -9.2475443f, credits::kAltArtLines[3]},
};

}  // namespace

ActionCreditsMenu::ActionCreditsMenu(cCore_GlobalWrapper* table) : cAction_Base("CreditsMenu"), table_(table) {
  updated = 1;
  Reset();
}

CoreStatus ActionCreditsMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // Only a KV9 wrapper carries the GUI the handlers use; an empty command is refused before the
  // event table is searched.
  if (!dynamic_cast<cKV9_GlobalWrapper*>(table_) || params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank)});
}

std::span<const ActionCreditsMenu::EventRow> ActionCreditsMenu::Events() {
  using Menu = ActionCreditsMenu;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"show", [](Menu& s, const Event&) { return s.StartPages(); }},
      {"hide",
       [](Menu& s, const Event&) {
         s.running = false;
         return status::Ok;
       }},
  };
  return kRows;
}

CoreStatus ActionCreditsMenu::StartPages() {
  auto* table = dynamic_cast<cKV9_GlobalWrapper*>(table_);
  GUIEntity* credits = table->gui ? table->gui->FindEntity("scnCredits") : nullptr;
  // Rebuilds the alternate-art page when the credits scene was made anew without it. Reset also
  // stops the cycle and sets the page and timer, which the next lines then start again.
  if (table->gui && table->gui->GetWorld() && (!credits || !credits->FindChild("scnAltArt"))) Reset();
  page = 0;
  timer = kShortPage;
  running = true;
  return status::Ok;
}

void ActionCreditsMenu::Reset() {
  page = 0;
  timer = kShortPage;
  running = false;
  auto* table = dynamic_cast<cKV9_GlobalWrapper*>(table_);
  Panelis* gui = table ? table->gui : nullptr;
  if (!gui || !gui->GetWorld()) return;
  GUIEntity* credits = gui->FindEntity("scnCredits");
  // Each world clear runs this again: one page per credits scene.
  if (credits && !credits->FindChild("scnAltArt")) BuildAltArtPage();
}

void ActionCreditsMenu::BuildAltArtPage() {
  auto* table = static_cast<cKV9_GlobalWrapper*>(table_);
  Panelis* gui = table->gui;
  GUIEntity* credits = gui->FindEntity("scnCredits");
  GUIEntity* made = nullptr;
  // Without a scene the screen goes on with no alternate-art page, and Update finds none to show
  // or hide.
  if (status::Failed(gui->SpawnWidget(GUIKIND_SCENE, &made)) || !made) return;
  auto* page = dynamic_cast<GUIScene*>(made);
  if (!page) return;
  page->SetName("scnAltArt");
  // Stays hidden until a page change draws zero.
  page->SetVisible(0);
  page->SetScale(12.0f, 15.0f, 1.0f, true);
  page->SetPositionY(-0.546875f, true);
  page->Initialize();
  credits->AddChild(page, true);
  page->SetParent(credits);
  GUIWorld* world = gui->GetWorld();
  for (const AltLine& line : kAltLines) {
    made = nullptr;
    // A text that fails to spawn is skipped, and the remaining lines are still added to the page.
    if (status::Failed(gui->SpawnWidget(GUIKIND_STATICTEXT, &made))) continue;
    auto* text = dynamic_cast<GUIStaticText*>(made);
    if (!text) continue;
    text->SetName(line.name);
    text->SetFont(world ? world->GetDefaultFont() : nullptr);
    text->MoveBy(7.2265625f, line.y, -0.5f, true);
    text->SetTextScale(0.375f, 0.4f, 1.0f, true);
    text->SetText(line.text, true);
    text->SetSolid(0);
    text->UpdateBounds();
    text->SetTextAlign(2, true);
    page->AddChild(text, true);
    text->SetParent(page);
  }
}

void ActionCreditsMenu::Update(float seconds) {
  if (!running) return;
  timer -= seconds;
  // Waits until the timer drops below zero. The part of the frame past zero is not carried over
  // into the next page's time.
  if (!(timer < 0.0f)) return;
  // Cycles 0, 1, 2, 0. Leaving page 1 gives page 2 ten seconds, and leaving page 2 gives page 0
  // six.
  page = page >= 2 ? 0 : page + 1;
  timer = page == 2 ? kLongPage : kShortPage;
  auto* table = dynamic_cast<cKV9_GlobalWrapper*>(table_);
  auto* credits = screens::FindWidget<GUIScene>(table ? table->gui : nullptr, "scnCredits", kScreen);
  if (!credits) return;
  // One draw per page change picks the variant. A draw of 0 shows the alternate-art page and hides
  // every page scene, 1 writes the alternative line into the team texts, and any other value
  // writes the usual team lines.
  const int32_t draw = platform::Rand() % 1000000;
  const bool altArt = draw == 0;
  if (!altArt) WriteTeamLines(credits, draw);
  for (int32_t i = 0; i < 3; ++i) {
    if (GUIEntity* scene = credits->FindChild(kPages[i])) scene->SetVisible(!altArt && page == i ? 1 : 0);
  }
  if (GUIEntity* alt = credits->FindChild("scnAltArt")) alt->SetVisible(altArt ? 1 : 0);
}

void ActionCreditsMenu::WriteTeamLines(GUIEntity* credits, int32_t draw) {
  static constexpr const char* kKeys[6] = {"Team1", "Team2", "Team3", "Team4", "Team5", "Team6"};
  // Only child scenes whose name contains "Quillmoor" are searched, and only their static texts
  // are rewritten.
  for (int32_t i = 0; i < credits->GetChildCount(); ++i) {
    GUIEntity* scene = credits->GetChild(i);
    if (!scene || scene->GetKind() != GUIKIND_SCENE || scene->GetName().find("Quillmoor") == std::string::npos)
      continue;
    for (int32_t j = 0; j < scene->GetChildCount(); ++j) {
      auto* text = dynamic_cast<GUIStaticText*>(scene->GetChild(j));
      if (!text || text->GetKind() != GUIKIND_STATICTEXT) continue;
      const std::string name = text->GetName();
      if (draw == 1) {
        if (name.find("Team") != std::string::npos) text->SetText(credits::kAlternativeLine, true);
        continue;
      }
      // The first key found in the text's name picks its line; for example, a name holding "Team2"
      // gets kTeamLines[1].
      for (int k = 0; k < 6; ++k) {
        if (name.find(kKeys[k]) != std::string::npos) {
          text->SetText(credits::kTeamLines[k], true);
          break;
        }
      }
    }
  }
}
