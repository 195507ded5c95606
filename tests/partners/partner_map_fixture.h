// Partner requests against real maps: the host of partner_host.h over a
// program folder whose maps and objects come from importing a QIE text,
// with the test partner PART registered in its own process.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "exchange/import/import_driver.h"
#include "partners/friend_list.h"
#include "partner_host.h"
#include "store/edits/object_find.h"
#include "store/records/summary_record.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/summary_walks.h"
#include "store/tables/current_user.h"
#include "support/alert_script.h"
#include "toolbox/files/directory_table.h"
#include "support/map_tree.h"

// Two maps, Harbor and Inland, with four objects.
constexpr char kPartnerMapsQIE[] =
    "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
    "\"\" \"Station 4\" 0 \"Sites\" \"Harbor\" POINT \"33B2C8A1000A0001\" 0 \"X00\" 0 ONLY 0\r\n"
    "RED 1 LANDMARK -122.400000 37.800000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
    "\"\" \"Main St\" 0 \"Roads\" \"Harbor\" POLYLINE \"33B2C8A1000A0002\" 1000000 \"A41\" 0 ONLY 0\r\n"
    "BLACK 1 TWOPOINT WHITE { { FROM -122.400000 37.800000 } { TO -122.380000 37.820000 } }\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"N\" \"Lot\" 0 \"Roads\" \"Harbor\" RECT \"33B2C8A1000A0004\" 0 \"X00\" 0 ONLY 0\r\n"
    "GREEN 2 DASHES VERTSTRIPES -10.000000 20.000000 -9.500000 20.250000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Farm\" 0 \"Sites\" \"Inland\" POINT \"33B2C8A1000A0009\" 0 \"X00\" 0 ONLY 0\r\n"
    "RED 1 LANDMARK -100.000000 40.000000\r\n\r\n";

// Sets up live maps and a registered partner process around each test. SetUp builds the layer and
// map tables from files it writes, imports the QIE text into them, then starts the messaging and
// the partner, so requests meet objects that already exist. The tables, settings and current user
// are globals shared by the whole process, so they are reset before and after a test. A test sends
// with Ask, builds the expected answer with Reply, and looks at the effect through Find, ReadText
// or MapFiles.
class PartnerMapTest : public PartnerHostTest {
 protected:
  void SetUp() override {
    PartnerHostTest::SetUp();
    savedUserFolder_ = CurrentUser.mapFolder;
    // A local static is initialised once, so later tests in the same process reuse the first
    // result instead of starting the handles again.
    static bool handles = InitWindowsHandles() == 0;
    ASSERT_TRUE(handles);
    SetSingleUser();
    ResetMapTables();
    // Only Roads is in this file; the Sites layer enters the table through the import below.
    Write("LAYERS2.VDN", LayerBytes({"Roads", 0}, 1000));
    ASSERT_EQ(InitLayers(), 1);
    ASSERT_EQ(InitMaps(), 1);
    UnlockLayers();
    ASSERT_EQ(CreateObjectLists(), 0);
    SetInteractiveImport(0);
    SetBatchImportRun(0);
    // The size less one drops the terminating zero, which is not part of the QIE text.
    Write("maps.QIE", std::vector<uint8_t>(kPartnerMapsQIE, kPartnerMapsQIE + sizeof kPartnerMapsQIE - 1));
    ASSERT_EQ(ImportFile(GetPathVolume(Folder().c_str()), Dir(), "maps.QIE", nullptr), 0);
    // Needed a second time: UnlockLayers goes by LayerCount at the time of the call, so the
    // earlier call missed the layers the import added.
    UnlockLayers();
    ASSERT_EQ(InitIAC(), 0);
    partner_ = StartPartner();
    ASSERT_TRUE(partner_);
    ASSERT_EQ(partner_->Call("reg PART"), "0");
  }
  void TearDown() override {
    // The partner, started last, ends first, while the tables its requests use still stand; the
    // base class, set up first, is torn down last.
    partner_.reset();
    DisposeObjectLists();
    ResetMapTables();
    EditCurrentUser().mapFolder = savedUserFolder_;
    PartnerHostTest::TearDown();
  }

  // Buffered files are closed before the tables are disposed of, and the settings return to their
  // defaults, so no test starts from what the one before it left.
  static void ResetMapTables() {
    CloseBufferedFiles();
    InitBufferedFileCache();
    DisposeMapTables();
    DisposeLayerTables();
    SetSettingsDefaults(&EditSettings());
    ResetSettingsRunState(&EditSettings(), 2, 0);
  }
  // The partner list holds the partner with the signature and class.
  static void AddPartner(const char* sign, const char* psig) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. The new row is the
    // last one, hence the count less one.
    ASSERT_EQ(AddFriend(), 0);
    FriendRecord* f = GetFriend(CountFriends() - 1);
    strcpy(f->SIGN, sign);
    strcpy(f->PSIG, psig);
  }
  // Back to an ordinary map of an editing user: layers unlocked, the map
  // neither locked, indexed nor a partner's, and no partners listed.
  static void RestoreOrdinaryMap(MapRecord* map) {
    UnlockLayers();
    map->locked = map->indexed = 0;
    strcpy(map->code, "00000");
    map->permissions[0] = 0;
    DisposeFriendList();
    // Disposing and creating again leaves an empty list in place rather than none.
    CreateFriendList();
  }
  static void UnlockLayers() {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
  }

  void Write(const std::string& name, const std::vector<uint8_t>& data) const {
    // CREATE_ALWAYS replaces earlier contents, so a test may write the same name again; it fails
    // on a read-only file, whose attribute has to be cleared first.
    HANDLE h = CreateFileA(In(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    if (!data.empty()) ::WriteFile(h, data.data(), (DWORD)data.size(), &done, nullptr);
    CloseHandle(h);
  }
  void WriteText(const std::string& name, const std::string& text) const {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // The sharing flags let it read a file that is still open for writing elsewhere. Any failure to
  // open gives "(missing)", while an empty file gives an empty string.
  std::string ReadText(const std::string& path) const {
    std::string data;
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(missing)";
    DWORD size = GetFileSize(h, nullptr), done = 0;
    data.resize(size);
    if (size) ::ReadFile(h, &data[0], size, &done, nullptr);
    CloseHandle(h);
    return data;
  }

  // The object with the ID: its ref, or (-1, -1, -1).
  static ObjectRef Find(const char* idText) {
    ObjectRef ref = NoObjectRef();
    i32 found = 0;
    FindObjectByID(idText, 0, 0, &ref, &found);
    return found ? ref : NoObjectRef();
  }
  static i32 MapIDOf(const char* name) { return MapNameToID(name); }

  // The user's own map, in the folder USERMAP, which is the user's map folder.
  void AddUserMap() {
    CreateDirectoryA(In("USERMAP").c_str(), nullptr);
    Write("USERMAP\\NAME.MAP", NameDotMapBytes(kUserMapName, "US004"));
    DirRef userFolder = kNoDirRef;
    ASSERT_EQ(GetIDFromDirectory(&userFolder, In("USERMAP\\").c_str(), 1), 1);
    // Set before the map is added; TearDown puts the saved folder back.
    EditCurrentUser().mapFolder = userFolder;
    ASSERT_EQ(AddMap(GetPathVolume(Folder().c_str()), userFolder), 0);
    ASSERT_LT(MapIDOf(kUserMapName), 0);
  }

  // Every map file (.LYR, .SUM, .OBJ, .SM2, NAME.MAP) under the folder with its bytes.
  std::map<std::string, std::string> MapFiles(const std::string& rel = "") const {
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(In(rel + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return files;
    do {
      std::string name = fd.cFileName;
      // FRIENDS is skipped because reply and control files are written there, which may change
      // although the maps do not.
      if (name == "." || name == ".." || name == "FRIENDS") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Keys are paths relative to the test folder: a file F in folder A is stored under "A\F",
        // so equal names in two map folders stay apart.
        auto sub = MapFiles(rel + name + "\\");
        files.insert(sub.begin(), sub.end());
      } else {
        files[rel + name] = ReadText(In(rel + name));
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return files;
  }

  // Sends the request from PART (PSIG PRTC, empty XTRA); the reply, or "none".
  std::string Ask(const std::string& code, const std::string& keys = "", DWORD waitMs = 500) {
    SetUseAlertBox(1);
    // The keys follow an empty XTRA: "OPTN=IDS" gives
    // "MSSG=MYOD|SIGN=PART|PSIG=PRTC|XTRA=|OPTN=IDS". The "0" only says that the request was sent;
    // the answer is fetched separately.
    EXPECT_EQ(Send(*partner_, "MSSG=" + code + "|SIGN=PART|PSIG=PRTC|XTRA=" + (keys.empty() ? "" : "|" + keys)), "0");
    // A request that has no answer costs the full wait before "none" comes back.
    return partner_->WaitForMessage("PART", waitMs);
  }
  static std::string Reply(const std::string& code, const std::string& keys) {
    return "MSSG|" + code + "|SIGN|VLD1|PSIG|DRAN|XTRA||" + keys;
  }

  std::unique_ptr<PartnerProgram> partner_;
  DirRef savedUserFolder_ = 0;
};
