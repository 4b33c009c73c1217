// The editors' open and save boxes and the list helpers of their dialogs.
#include "editors/Filedlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "platform/Dialog.h"
#include "shell/Loadsave.h"
#include "platform/Kernel.h"

namespace {

struct FileKindRow {
    const char* description;
    const char* pattern;
    const char* extension;
    const char* saveTitle;
    const char* openTitle;
};
// The default extension is written as the lists and loaders look for it, in lower case.
constexpr FileKindRow FILE_KINDS[5] = {
    {".MAP files", "*.map", "map", "Save Map File", "Open Map File"},
    {".SCN files", "*.scn", "scn", "Save Scenario File", "Open Scenario File"},
    {".EQP files", "*.eqp", "eqp", "Save Equipment File", "Open Equipment File"},
    {".TXT files", "*.txt", "txt", "Save Text File?", "Open Text File"},
    {".CAM files", "*.cam", "cam", "Save Campaign File", "Open Campaign File"},
};

// The folder a box of the kind opens in: where the game lists and loads that kind from.
// Maps and compiled campaigns lie in the scenario folder (the map chooser and the
// campaign list look there), scenarios in the user-scenario folder (where the editor's
// save screen writes them), the catalogue in the program folder. Under the program
// folder everything written lands in the user's data folder. Text files (equipment
// tables, campaign scripts, descriptions) are the designer's own: they open in the
// user's data folder itself, not among the program's files.
std::string KindFolder(int kind)
{
    if (kind == FILE_KIND_TEXT && !KernelUserDir().empty()) {
        std::string user = KernelUserDir();
        for (char& c : user)
            if (c == '/') c = '\\';
        return user;
    }
    const char* folder = kind == FILE_KIND_MAP || kind == FILE_KIND_CAMPAIGN ? gScenarioDir
                         : kind == FILE_KIND_SCENARIO                        ? gUserScenDir
                                                                             : gExeDir;
    // Before the data folders are known (a tool's run) the process's own folder serves.
    return folder[0] ? std::string(folder) : KernelCurrentFolder();
}

struct Entry {
    std::string name;
    bool folder;
    bool parent;
};

struct FileBox {
    bool save = false;
    int kind = 0;
    std::string folder; // game form, ends in '\'
    std::vector<Entry> entries;
    std::string chosen;
};

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The folder above, or the folder itself at the top.
std::string ParentFolder(const std::string& folder)
{
    if (folder.size() < 2) return folder;
    size_t end = folder.size() - 1; // the closing separator
    while (end > 0 && !IsSeparator(folder[end - 1]))
        --end;
    if (end == 0) return folder;
    return folder.substr(0, end);
}

bool AtTop(const std::string& folder)
{
    return ParentFolder(folder) == folder;
}

// The folder as the machine names it: for a folder of the program's, the user's data
// folder that overlays it, where a file saved from the box lands (the list shows the
// files of both).
std::string ShownFolder(const std::string& folder)
{
    constexpr size_t ROOM = 60;
    std::string shown = KernelResolveWrite(folder.c_str());
    if (shown.empty()) shown = folder;
    if (!shown.empty() && shown.back() != '/' && shown.back() != '\\') shown += '/';
    if (shown.size() <= ROOM) return shown;
    return "..." + shown.substr(shown.size() - (ROOM - 3));
}

void FillList(Dialog& d, FileBox& box)
{
    box.entries.clear();
    d.ResetItems(FILE_BOX_LIST);
    if (!AtTop(box.folder)) box.entries.push_back({"..", true, true});
    // Folders first, then the files of the chosen type; both come sorted without
    // regard to case.
    for (const KFolderMatch& m : KernelFindFiles((box.folder + "*").c_str()))
        if (m.attributes & KFILE_ATTR_FOLDER) box.entries.push_back({m.name, true, false});
    const int type = d.Selection(FILE_BOX_TYPE);
    const char* pattern = FILE_KINDS[type >= 0 && type < 5 ? type : box.kind - 1].pattern;
    for (const KFolderMatch& m : KernelFindFiles((box.folder + pattern).c_str()))
        if (!(m.attributes & KFILE_ATTR_FOLDER)) box.entries.push_back({m.name, false, false});
    for (const Entry& e : box.entries)
        d.AddItem(FILE_BOX_LIST, e.folder && !e.parent ? "[" + e.name + "]" : e.name);
    d.SetText(FILE_BOX_FOLDER, ShownFolder(box.folder));
}

void EnterFolder(Dialog& d, FileBox& box, const std::string& folder)
{
    box.folder = folder;
    FillList(d, box);
    d.SetText(FILE_BOX_MESSAGE, "");
}

// Accepts the typed name: a folder is entered, a file checked and chosen.
void Accept(Dialog& d, FileBox& box)
{
    std::string name = d.Text(FILE_BOX_NAME);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    if (name.empty()) {
        const int row = d.Selection(FILE_BOX_LIST);
        if (row >= 0 && row < int(box.entries.size()) && box.entries[size_t(row)].folder) {
            const Entry e = box.entries[size_t(row)];
            EnterFolder(d, box, e.parent ? ParentFolder(box.folder) : box.folder + e.name + "\\");
        } else {
            d.SetText(FILE_BOX_MESSAGE, "Type the name of a file, or choose one in the list.");
        }
        return;
    }
    for (char& c : name)
        if (c == '/') c = '\\';
    // A name that starts at the top stands for itself, others lie in the folder shown.
    std::string path = name[0] == '\\' ? name : box.folder + name;
    if (name == "..") {
        d.SetText(FILE_BOX_NAME, "");
        EnterFolder(d, box, ParentFolder(box.folder));
        return;
    }
    const std::vector<KFolderMatch> found = KernelFindFiles(path.c_str());
    if (found.size() == 1 && (found[0].attributes & KFILE_ATTR_FOLDER)) {
        d.SetText(FILE_BOX_NAME, "");
        EnterFolder(d, box, path.back() == '\\' ? path : path + "\\");
        return;
    }
    // The kind's default extension joins a name that has none.
    const size_t lastPart = path.find_last_of('\\');
    const std::string file = lastPart == std::string::npos ? path : path.substr(lastPart + 1);
    if (file.empty()) {
        d.SetText(FILE_BOX_MESSAGE, "Type the name of a file.");
        return;
    }
    if (file.find('.') == std::string::npos)
        path += std::string(".") + FILE_KINDS[box.kind - 1].extension;
    if (path.size() + 1 > size_t(FILE_BOX_PATH_CHARS)) {
        d.SetText(FILE_BOX_MESSAGE,
                  "That path is too long: a path may have at most 259 characters.");
        return;
    }
    if (!box.save && !KernelFileExists(path.c_str())) {
        d.SetText(FILE_BOX_MESSAGE, "There is no such file. Check the name and the folder.");
        return;
    }
    box.chosen = path;
    d.End(1);
}

bool FileBoxProc(Dialog& d, DialogMessage message, int id, int notify)
{
    auto* box = static_cast<FileBox*>(d.user);
    if (message == DLG_INIT) {
        for (const FileKindRow& row : FILE_KINDS)
            d.AddItem(FILE_BOX_TYPE, std::string(row.description) + " (" + row.pattern + ")");
        d.SetSelection(FILE_BOX_TYPE, box->kind - 1);
        d.SetLimit(FILE_BOX_NAME, FILE_BOX_PATH_CHARS - 1);
        if (DialogControl* ok = d.Item(DLG_IDOK)) ok->text = box->save ? "Save" : "Open";
        FillList(d, *box);
        d.SetFocus(FILE_BOX_NAME);
        return true;
    }
    switch (id) {
    case DLG_IDOK:
        Accept(d, *box);
        return true;
    case DLG_IDCANCEL:
        d.End(0);
        return true;
    case FILE_BOX_TYPE:
        if (notify == DN_SELCHANGE) FillList(d, *box);
        return true;
    case FILE_BOX_LIST: {
        const int row = d.Selection(FILE_BOX_LIST);
        if (row < 0 || row >= int(box->entries.size())) return true;
        const Entry e = box->entries[size_t(row)];
        if (notify == DN_SELCHANGE && !e.folder) d.SetText(FILE_BOX_NAME, e.name);
        if (notify == DN_DBLCLK) {
            if (e.folder) {
                d.SetText(FILE_BOX_NAME, "");
                EnterFolder(d, *box,
                            e.parent ? ParentFolder(box->folder) : box->folder + e.name + "\\");
            } else {
                Accept(d, *box);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

bool AskToReplace(const std::string& path)
{
    const size_t cut = path.find_last_of('\\');
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    const bool yes =
        AskYesNoFormatted(1, "%s %s", file.c_str(), GuiText(TEXT_REPLACE_FILE_QUESTION)) != 0;
    // The screen comes back whole at once: what follows (the box again, or the save and
    // its word) must not open over the question still drawn.
    InvalidateScreen(1);
    return yes;
}

int RunFileBox(char* path, int kind, bool save)
{
    if (!path) return 0;
    path[0] = 0;
    if (kind < 1 || kind > 5) return 0;
    const DialogTemplate* t = FindDialogTemplate(FILE_BOX_DIALOG);
    if (!t) return 0;
    DialogTemplate layout = *t;
    layout.caption = save ? FILE_KINDS[kind - 1].saveTitle : FILE_KINDS[kind - 1].openTitle;
    FileBox box;
    box.save = save;
    box.kind = kind;
    box.folder = KindFolder(kind);
    for (;;) {
        box.chosen.clear();
        const uint8_t shown = ShowMouseCursor();
        const intptr_t result = RunDialog(layout, FileBoxProc, &box);
        if (shown) HideMouseCursor();
        // A modal box swallows the release of the button that opened it.
        ClearMouseButtons();
        if (result != 1 || box.chosen.size() + 1 > size_t(FILE_BOX_PATH_CHARS)) return 0;
        // A file that is there already is replaced only when the user says so; else the
        // box opens again, in the same folder, for another name.
        if (save && KernelFileExists(box.chosen.c_str()) && !AskToReplace(box.chosen)) continue;
        std::memcpy(path, box.chosen.c_str(), box.chosen.size() + 1);
        return 1;
    }
}

} // namespace

uint8_t ChooseSaveFile(void*, char* path, int kind)
{
    return uint8_t(RunFileBox(path, kind, true));
}

int ChooseOpenFile(void*, char* path, int kind)
{
    FlipToGDI();
    return RunFileBox(path, kind, false);
}

int32_t GetComboSelection(const Dialog& dialog, int controlId)
{
    return dialog.Selection(controlId);
}

int16_t GetListSelection(const Dialog& dialog, int controlId)
{
    return int16_t(dialog.Selection(controlId));
}
