#pragma once
// What the three save screens (the load menu, the in-game load dialog and
// the save dialog) share: their event texts, the listing of a save folder,
// a save's stored preview, deleting a save and the full check before a
// load. Every name that arrives in an event or a list line is checked here
// before it becomes part of a path, so nothing outside the save folder is
// ever read, written or deleted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "game/world/SaveGameFile.h"

class C3DImage;
class GUIListBox;
class Panelis;
class cKV9_GameScenario;
class cKV9_GlobalWrapper;

namespace savefiles {

// The folder listed after a reset.
inline constexpr const char* kNormalFolder = "Normal\\";
inline constexpr const char* kExtension = ".kv9";
inline constexpr const char* kDefaultPreview = "Interface\\Common\\stcLMScreenshot.dds";
// A captured preview is 24,704 bytes; anything past this is not a preview.
inline constexpr uint64_t kMaxPreviewBytes = uint64_t{1} << 20;
// The renderer's flags for a preview image.
inline constexpr uint32_t kPreviewImageFlags = 0x124;

// The parameter after an event word: the text up to the next "|", leading
// "|" skipped. Empty when there is none.
std::string Parameter(std::string_view* rest);

// The save dialog's name rule: the characters \ / : * ? " < > | and blank
// dropped, as are bytes below 0x20 and 0x7F, a dot after a dot and trailing
// dots; cut at kMaxSaveNameBytes. A result of dots only is refused (empty).
std::string CleanSaveName(std::string_view text);

// A folder word of "SetGameType": letters, digits, "_" and "-" only.
bool IsSafeFolderWord(std::string_view word);
// "Normal\" or a folder word with its backslash.
bool IsSafeFolder(const std::string& gameType);

// The save directory of the running game (with its trailing separator).
std::string SaveDirectory(cKV9_GlobalWrapper* table);

// The save names (file names without ".kv9", ".kv9" in any case) of the
// folder, sorted byte-wise; directories and unsafe names are skipped. The
// process's current directory is not touched. False when the folder cannot
// be read or is unsafe.
bool ListSaveNames(const std::string& saveDirectory, const std::string& gameType, std::vector<std::string>* names);

// Clears the list and fills it with the folder's saves: 0, or the failure
// code when the folder holds none.
CoreStatus FillSaveList(cKV9_GlobalWrapper* table, const std::string& gameType, GUIListBox* list);

enum class PreviewKind { kSaved, kDefault, kNone };
// The preview of save `fileName` in the folder: the save's own record when
// the header check passes and the record is a plausible image, else the
// default picture (kDefault, header false), or nothing when even that
// cannot be read. `headerOk` gets the header check's result.
PreviewKind ReadPreview(cKV9_GlobalWrapper* table, const std::string& gameType, const std::string& fileName,
                        std::vector<uint8_t>* bytes, bool* headerOk);
// The same for the save at `path` (already checked to lie in a save folder;
// empty for none), `scenario` making the header check and `defaultPreview`
// the default picture's path.
PreviewKind ReadPreviewAt(cKV9_GameScenario* scenario, const std::string& path, const std::string& defaultPreview,
                          std::vector<uint8_t>* bytes, bool* headerOk);
// The screen's own references to the images its preview widget showed. The
// widgets share their material shader with every widget of the same shader
// file, and the renderer's queued draws name the shader's layer images
// without holding them: an image let go by the layer must outlive the draws
// already queued. So the screen holds the picture the layer had at first
// (other widgets of the shader still show it), the current preview and the
// one before it; older previews are given up as new ones arrive, and all of
// them when the screen goes.
class HeldPreview {
 public:
  HeldPreview() = default;
  ~HeldPreview();
  HeldPreview(const HeldPreview&) = delete;
  HeldPreview& operator=(const HeldPreview&) = delete;
  // `image` is about to replace `replaced` on the layer.
  void Hold(C3DImage* image, C3DImage* replaced);

 private:
  C3DImage* original_ = nullptr;
  C3DImage* previous_ = nullptr;
  C3DImage* current_ = nullptr;
};

// Makes an image of the bytes, puts it on the widget's texture layer 0 and
// holds it in `held`. Empty bytes leave the widget as it is.
void ShowPreviewImage(cKV9_GlobalWrapper* table, const char* screen, const std::string& widget,
                      const uint8_t* bytes, uint32_t size, HeldPreview* held);

// Deletes save `fileName` of the folder: false, with nothing deleted, for
// an unsafe name or folder, a missing file, a directory, or a failed
// removal.
bool DeleteSave(cKV9_GlobalWrapper* table, const std::string& gameType, const std::string& fileName);
// Removes the line equal to `name` (case ignored) from the whole list, shown
// or scrolled out of view.
bool RemoveListLine(GUIListBox* list, const std::string& name);

// The whole save checked as a load would check it (header, every record's
// bounds, the scenario record and its location, the managers' records),
// changing nothing. Only saves of "Normal\" can be loaded. A refused save
// gets its kind in `refusal`.
bool SaveChecksOut(cKV9_GlobalWrapper* table, const std::string& gameType, const std::string& fileName,
                   SaveRefusal* refusal = nullptr);
// The same check of the save at `path`: false with the reason.
bool SaveFileChecksOut(cKV9_GameScenario* scenario, const std::string& path, std::string* why,
                       SaveRefusal* refusal = nullptr);

// The scene that tells the player why a load was refused, and its text.
inline constexpr const char* kLoadRefusedScene = "scnLoadRefusedDialog";
inline constexpr const char* kLoadRefusedText = "sttLRDReason";
// A refusal in the player's words.
const char* RefusalText(SaveRefusal refusal);
// Shows the refusal's words in the load-refused scene of the loaded
// interface; false when the interface has none.
bool ShowLoadRefusal(cKV9_GlobalWrapper* table, const char* screen, SaveRefusal refusal);

}  // namespace savefiles
