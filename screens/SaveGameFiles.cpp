/*
 * Serves the save and load screens: it cleans and checks save names, resolves a save under the
 * save directory plus a one-word game-type folder, lists and deletes saves, checks them against
 * the scenario, and reads and shows their preview images. The only path built from both a folder
 * and a file name goes through ResolveInFolder, which checks both first; an empty result there
 * means no such save to every caller. Reading a preview falls back to the default image under the
 * resource path. HeldPreview keeps references to the images a preview widget has shown.
 */
#include "screens/SaveGameFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/StringUtil.h"
#include "engine/entity/EntityManager.h"
#include "engine/files/Serializer.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DImage.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/SaveGameFile.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "platform/DebugOutput.h"
#include "platform/Directory.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace savefiles {

namespace {

// Characters that CleanSaveName drops from a typed name, together with control characters.
constexpr std::string_view kDroppedCharacters = "\\/:*?\"<>| ";

bool EndsWithExtension(const std::string& name) {
  // The name must be longer than the four-character extension, and the extension is compared in
  // any case, so a bare extension is not a save name.
  return name.size() > 4 && str::EqualsNoCase(name.substr(name.size() - 4), kExtension);
}

// The real path of an existing entry of the folder, or empty.
std::string ResolveInFolder(cKV9_GlobalWrapper* table, const std::string& gameType, const std::string& fileName) {
  if (!IsSafeFolder(gameType) || !IsSafeSaveName(fileName)) return {};
  std::string resolved;
  // Empty when the folder or the name fails its check, or when ResolvePath fails.
  if (!platform::ResolvePath(SaveDirectory(table) + gameType + fileName, &resolved)) return {};
  return resolved;
}

cKV9_GameScenario* ScenarioOf(cKV9_GlobalWrapper* table) {
  return table ? dynamic_cast<cKV9_GameScenario*>(table->scenario) : nullptr;
}

bool ReadDefaultPreview(const std::string& path, std::vector<uint8_t>* bytes) {
  platform::FileReadError why;
  // Capped at kMaxPreviewBytes, like a saved preview. On failure the reason is logged and the
  // bytes are left empty.
  if (platform::ReadFileBytes(path, kMaxPreviewBytes, bytes, &why)) return true;
  platform::DebugPrintf("[SaveScreens] default preview %s: %s\n", path.c_str(), why.text.c_str());
  bytes->clear();
  return false;
}

std::string DefaultPreviewPath(cKV9_GlobalWrapper* table) {
  const std::string resources = table && table->entityManager ? table->entityManager->GetResourcePath() : "";
  return resources + kDefaultPreview;
}

}  // namespace

std::string Parameter(std::string_view* rest) {
  std::string_view text = *rest;
  while (!text.empty() && text.front() == '|') text.remove_prefix(1);
  const size_t bar = text.find('|');
  std::string word(text.substr(0, bar));
  *rest = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
  return word;
}

std::string CleanSaveName(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters, DEL and the dropped characters are skipped before the length check, so
    // they never count toward the cap.
    if (u < 0x20 || u == 0x7F || kDroppedCharacters.find(c) != std::string_view::npos) continue;
    // A dot after a dot is dropped, so no cleaned name holds "..".
    if (c == '.' && !out.empty() && out.back() == '.') continue;
    if (out.size() == kMaxSaveNameBytes) break;
    out += c;
  }
  // A trailing dot would meet the extension's dot as "..".
  while (!out.empty() && out.back() == '.') out.pop_back();
  // For example, "my:game..1." cleans to "mygame.1".
  return out;
}

bool IsSafeFolderWord(std::string_view word) {
  if (word.empty() || word.size() > kMaxSaveNameBytes) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    // Only ASCII letters, digits, underscore and hyphen are allowed, so a folder word can hold no
    // separator and no dot.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool IsSafeFolder(const std::string& gameType) {
  // One safe word followed by a single backslash: "abc\" passes, while "\" alone and "a\b\" fail.
  return gameType.size() > 1 && gameType.back() == '\\' &&
         IsSafeFolderWord(std::string_view(gameType).substr(0, gameType.size() - 1));
}

std::string SaveDirectory(cKV9_GlobalWrapper* table) {
  return table && table->gameManager ? table->gameManager->GetSaveDirectory() : std::string();
}

bool ListSaveNames(const std::string& saveDirectory, const std::string& gameType, std::vector<std::string>* names) {
  names->clear();
  if (!IsSafeFolder(gameType)) return false;
  std::string folder;
  std::vector<platform::DirEntry> entries;
  if (!platform::ResolvePath(saveDirectory + gameType, &folder) || !platform::ListDirectory(folder, &entries))
    return false;
  for (const platform::DirEntry& entry : entries) {
    // The entry must pass both the wildcard and the extension check, and then IsSafeSaveName,
    // before it is listed.
    if (entry.isDirectory || !platform::WildcardMatch("*.kv9", entry.name) || !EndsWithExtension(entry.name))
      continue;
    if (!IsSafeSaveName(entry.name)) continue;
    // The four-character extension is cut off, so "Game1.kv9" is listed as "Game1".
    names->push_back(entry.name.substr(0, entry.name.size() - 4));
  }
  // Byte-wise: upper-case letters before lower-case ones.
  std::stable_sort(names->begin(), names->end());
  // True even when the folder holds no saves. False for an unsafe folder, or when the folder
  // cannot be resolved or listed.
  return true;
}

CoreStatus FillSaveList(cKV9_GlobalWrapper* table, const std::string& gameType, GUIListBox* list) {
  std::vector<std::string> names;
  ListSaveNames(SaveDirectory(table), gameType, &names);
  list->ClearLines();
  list->AddLines(names);
  // Not handled whenever the list comes out empty, whether the folder has no saves or could not be
  // read.
  return names.empty() ? screens::kNotHandled : status::Ok;
}

PreviewKind ReadPreview(cKV9_GlobalWrapper* table, const std::string& gameType, const std::string& fileName,
                        std::vector<uint8_t>* bytes, bool* headerOk) {
  return ReadPreviewAt(ScenarioOf(table), ResolveInFolder(table, gameType, fileName), DefaultPreviewPath(table), bytes,
                       headerOk);
}

PreviewKind ReadPreviewAt(cKV9_GameScenario* scenario, const std::string& path, const std::string& defaultPreview,
                          std::vector<uint8_t>* bytes, bool* headerOk) {
  // Both outputs are reset first, so every return leaves them set.
  bytes->clear();
  *headerOk = false;
  if (!path.empty() && scenario) {
    cSerializer file;
    if (file.Initialize(path, false)) {
      *headerOk = scenario->CheckSaveHeader(&file);
      SerialBlock block;
      uint32_t size = 0;
      // The preview block is read only after the header matches. An empty block means the save has
      // no preview, and then the default image is not used.
      if (*headerOk && file.ReadBlock(&block, &size)) {
        file.Close();
        if (size == 0) return PreviewKind::kNone;
        if (size <= kMaxPreviewBytes) {
          bytes->assign(block.get(), block.get() + size);
          return PreviewKind::kSaved;
        }
        // An oversized block falls through to the default preview below.
        platform::DebugPrintf("[SaveScreens] %s: a preview of %u bytes is refused\n", path.c_str(), size);
      }
    }
  }
  // Reached when the path is empty, the scenario is missing, the file does not open, the header
  // does not match, the block cannot be read, or the block is over the cap.
  return ReadDefaultPreview(defaultPreview, bytes) ? PreviewKind::kDefault : PreviewKind::kNone;
}

HeldPreview::~HeldPreview() {
  // Releases each reference that Hold took.
  for (C3DImage* image : {original_, previous_, current_}) {
    if (image) image->Release();
  }
}

void HeldPreview::Hold(C3DImage* image, C3DImage* replaced) {
  // The first replaced image that Hold does not already hold is kept as original_, with one
  // reference, until destruction.
  if (!original_ && replaced && replaced != previous_ && replaced != current_) {
    replaced->AddRef();
    original_ = replaced;
  }
  if (image) image->AddRef();
  // Two images are kept: after Hold(A), Hold(B) and Hold(C), A has been released while B and C
  // remain, so the image the layer just gave up stays alive.
  if (previous_) previous_->Release();
  previous_ = current_;
  current_ = image;
}

void ShowPreviewImage(cKV9_GlobalWrapper* table, const char* screen, const std::string& widget,
                      const uint8_t* bytes, uint32_t size, HeldPreview* held) {
  if (!table || !bytes || size == 0) return;
  auto* shot = screens::FindWidget<GUIStatic>(table->gui, widget, screen);
  auto* material = shot ? dynamic_cast<C3DMaterialShader*>(shot->GetShader()) : nullptr;
  if (!material || !table->graphics) return;
  C3DImage* image = table->graphics->CreateImage(kPreviewImageFlags, "");
  if (!image) return;
  // A failed load is only logged, and the image is still set on the layer.
  if (status::Failed(image->LoadFromMemory(bytes, size)))
    platform::DebugPrintf("[%s] the preview image of %u bytes cannot be read\n", screen, size);
  // Held before the layer lets go of it.
  if (held) held->Hold(image, material->GetLayerImage(0));
  material->SetLayerImage(0, image);
  // The widget's plane draws with its model's part 0.
  if (C3DModel* model = shot->GetModel()) model->SetShader(0, shot->GetShader());
  image->Release();  // the layer and the screen keep their own references
}

bool DeleteSave(cKV9_GlobalWrapper* table, const std::string& gameType, const std::string& fileName) {
  const std::string path = ResolveInFolder(table, gameType, fileName);
  std::error_code ec;
  // A missing save, a rejected name or an entry that is not a regular file is reported and
  // refused. ec keeps the filesystem calls from throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    platform::DebugPrintf("[SaveScreens] no save \"%s\" in \"%s\" to delete\n", fileName.c_str(), gameType.c_str());
    return false;
  }
  if (!std::filesystem::remove(path, ec)) {
    platform::DebugPrintf("[SaveScreens] %s cannot be deleted: %s\n", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool RemoveListLine(GUIListBox* list, const std::string& name) {
  if (!list) return false;
  for (int32_t i = 0; i < list->GetLineCount(); ++i) {
    // Removes only the first line that equals the name in any case.
    if (str::EqualsNoCase(list->GetLine(i), name)) return list->RemoveLine(i);
  }
  return false;
}

bool SaveChecksOut(cKV9_GlobalWrapper* table, const std::string& gameType, const std::string& fileName,
                   SaveRefusal* refusal) {
  std::string why;
  SaveRefusal kind = SaveRefusal::kUnreadable;
  // Only saves in the normal folder are checked. A save in any other folder is refused as
  // kUnreadable, with its own reason.
  const bool ok = gameType == kNormalFolder &&
                  SaveFileChecksOut(ScenarioOf(table), ResolveInFolder(table, gameType, fileName), &why, &kind);
  if (!ok && gameType != kNormalFolder) why = "only saves of " + std::string(kNormalFolder) + " are loaded";
  if (!ok) platform::DebugPrintf("[SaveScreens] %s is refused: %s\n", fileName.c_str(), why.c_str());
  if (refusal) *refusal = ok ? SaveRefusal::kNone : kind;
  return ok;
}

bool SaveFileChecksOut(cKV9_GameScenario* scenario, const std::string& path, std::string* why,
                       SaveRefusal* refusal) {
  SaveRefusal kind = SaveRefusal::kNone;
  // The lambda's early returns all still reach the common write of refusal below.
  const bool ok = [&] {
    if (!scenario || path.empty()) {
      *why = "there is no such save";
      kind = SaveRefusal::kUnreadable;
      return false;
    }
    SaveFileImage image;
    if (!scenario->ReadSaveFile(path, &image, nullptr, why, &kind)) return false;
    // A save that reads but carries a preview record over kMaxPreviewBytes is refused as damaged.
    // This is the same cap ReadPreviewAt applies.
    if (image.RecordSize(kSaveRecordBlob) > kMaxPreviewBytes) {
      *why = "its preview record is over the cap";
      kind = SaveRefusal::kDamaged;
      return false;
    }
    return true;
  }();
  if (refusal) *refusal = kind;
  return ok;
}

const char* RefusalText(SaveRefusal refusal) {
  switch (refusal) {
    case SaveRefusal::kNone:
      return "";
    case SaveRefusal::kUnreadable:
      return "THE SAVED GAME CANNOT BE READ";
    case SaveRefusal::kNotASave:
      return "THIS FILE IS NOT A SAVED GAME";
    case SaveRefusal::kDamaged:
      return "THE SAVED GAME IS INCOMPLETE OR DAMAGED";
    case SaveRefusal::kUnknownLocation:
      return "THE GAME'S LOCATION IS NOT INSTALLED";
  }
  // Reached only for a value outside the listed enumerators.
  return "";
}

bool ShowLoadRefusal(cKV9_GlobalWrapper* table, const char* screen, SaveRefusal refusal) {
  Panelis* gui = table ? table->gui : nullptr;
  auto* scene = screens::FindWidget<GUIScene>(gui, kLoadRefusedScene, screen);
  auto* text = screens::FindWidget<GUIStaticText>(gui, kLoadRefusedText, screen);
  if (!scene || !text) return false;
  text->SetText(RefusalText(refusal), true);
  // The text is set before the scene is shown. The result is false when either widget is missing,
  // and nothing is shown then.
  scene->OnMessage(reinterpret_cast<uintptr_t>(scene), screens::kMsgShow, 0);
  return true;
}

}  // namespace savefiles
