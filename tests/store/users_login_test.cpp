// USER.VDN, the login, the Guest user and the switch between single-user
// and multi-user mode, all answered through scripted dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "store/tables/current_user.h"
#include "store/users/administration.h"
#include "store/users/login.h"
#include "store/users/user_file.h"
#include "store/users/password_hash.h"
#include "store/users/user_list.h"
#include "support/alert_script.h"
#include "support/list_probes.h"
#include "support/temp_folder.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/volumes.h"

namespace {

// The delays the login asks for after wrong passwords, in order. RecordWait() takes the place of
// the real wait, so a failed login costs the tests no time.
std::vector<u32> gWaits;
void RecordWait(u32 ms) { gWaits.push_back(ms); }

// 55 bytes of an older USER.VDN with a clear-text password.
std::string LegacyUserFile(const std::string& name, const std::string& password, int access) {
  // The name has bytes 0 to 31, the password 32 to 47, the access level byte 49 and the tag byte
  // 50 on. Each replace() swaps equal lengths, so the size stays 55; a name or password longer
  // than its field would run into the next one.
  std::string b(55, '\0');
  b.replace(0, name.size(), name);
  b.replace(32, password.size(), password);
  b[48] = 0;
  b[49] = (char)access;
  b.replace(50, 4, "USER");
  return b;
}

// Gives each test a temporary folder as its program folder, starting in single-user mode with
// recorded waits. User, folder and wait hook are global state, so TearDown() puts them back before
// the base class ends the folder.
class UsersTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SetProgramFolder(GetPathVolume(Folder().c_str()), Dir());
    SetSingleUser();
    gWaits.clear();
    previousWait_ = InstallLoginWait(RecordWait);
    // The length of a wait depends on the failures before it, so each test starts from none.
    ResetLoginFailures();
  }
  void TearDown() override {
    InstallLoginWait(previousWait_);
    SetProgramFolder(kNoVolume, kNoDirRef);
    SetSingleUser();
    TempFolderTest::TearDown();
  }
  // CreateDirectoryA() makes only the last folder of a path, so USERS must exist before USERS\JO
  // can be made. That is why tests that do not call BeginAdministration() first make USERS itself,
  // with an empty file in it.
  void MakeUser(const std::string& folder, const std::string& bytes) {
    CreateDirectoryA(In(folder).c_str(), nullptr);
    WriteRaw(folder + "\\USER.VDN", bytes);
  }
  DirRef FolderRefOf(const std::string& rel) const {
    DirRef ref = kNoDirRef;
    GetIDFromDirectory(&ref, In(rel).c_str(), 1);
    return ref;
  }
  LoginWaitProc previousWait_ = nullptr;
};

TEST_F(UsersTest, AdministratorFileKeepsTheHeaderLayoutAndHashesThePassword) {
  UserRecord admin;
  MakeDefaultAdministrator(&admin);
  ASSERT_EQ(UpdateUserHeader(admin), 0);
  std::string bytes = ReadRaw("USER.VDN");
  ASSERT_EQ(bytes.size(), 55u + kPasswordBlockSize);
  EXPECT_EQ(bytes.substr(0, 14), std::string("Administrator\0", 14));
  EXPECT_EQ(bytes.substr(32, 9), std::string("*PBKDF2*\0", 9));  // the marker, never the password
  EXPECT_EQ((u8)bytes[48], 0x00);
  EXPECT_EQ((u8)bytes[49], 0x03);
  EXPECT_EQ(bytes.substr(50, 5), std::string("USER\0", 5));
  EXPECT_EQ(bytes.substr(55, 4), "PWH1");
  // The stored name has a capital A, so a lower-case "admin" could only come from the password.
  EXPECT_EQ(bytes.find("admin"), std::string::npos) << "the password is stored in clear text";

  UserRecord back = {};
  back.volume = admin.volume;
  back.folder = admin.folder;
  ASSERT_EQ(ReadUserHeader(&back), 0);
  EXPECT_STREQ(back.header.name, "Administrator");
  EXPECT_EQ(back.header.access, 3);
  // Starts at 1 so that the 0 checked below proves the call wrote it: the match came from the hash
  // block, not from a clear-text field.
  i32 wasClear = 1;
  EXPECT_EQ(CheckUserPassword(back, "admin", &wasClear), 1);
  EXPECT_EQ(wasClear, 0);
  EXPECT_EQ(CheckUserPassword(back, "ADMIN", nullptr), 1);  // letter case ignored, as for clear text
  EXPECT_EQ(CheckUserPassword(back, "admin2", nullptr), 0);
  EXPECT_EQ(CheckUserPassword(back, "", nullptr), 0);
}

// Each call draws its own salt, and the hash depends on it, so equal passwords cannot be
// recognised by equal stored bytes.
TEST_F(UsersTest, TwoHashesOfOnePasswordDifferBySalt) {
  UserRecord a = {}, b = {};
  ASSERT_EQ(SetUserPassword(&a, "same"), 0);
  ASSERT_EQ(SetUserPassword(&b, "same"), 0);
  EXPECT_NE(std::string((char*)a.hash.salt, 16), std::string((char*)b.hash.salt, 16));
  EXPECT_NE(std::string((char*)a.hash.hash, 32), std::string((char*)b.hash.hash, 32));
}

TEST_F(UsersTest, MarkerWithoutItsHashBlockMatchesNothing) {
  UserRecord user = {};
  user.volume = ProgramVolume();
  user.folder = Dir();
  // The marker stands in the password field, but the 55 bytes end before any hash block. If the
  // field were then compared as clear text, typing the marker itself would log in.
  WriteRaw("USER.VDN", LegacyUserFile("Jo", "*PBKDF2*", 2));
  ASSERT_EQ(ReadUserHeader(&user), 0);
  EXPECT_EQ(CheckUserPassword(user, "*PBKDF2*", nullptr), 0);
}

TEST_F(UsersTest, LoginWithWrongThenRightLegacyPasswordRewritesTheFileHashed) {
  MakeUser("USERS", "");
  MakeUser("USERS\\JO", LegacyUserFile("Jo", "Secret", 2));
  MakeUser("USERS\\AL", LegacyUserFile("Al", "", 1));
  WriteRaw("USER.VDN", LegacyUserFile("Administrator", "boss", 3));
  AlertScript script;
  // Rows sorted by name: Administrator, Al, Jo.
  script.Dialog(kLoginDialog).Select(kLoginList, 2).Click(kLoginLogin);
  // The two wrong entries each bring a box and a wait while the dialog stays open. The third
  // matches the stored "Secret" because letter case is ignored, and the login then replaces the
  // clear text on disk by a hash.
  script.Dialog(kPasswordDialog)
      .Type(kPasswordEntry, "wrong")
      .Click(kPasswordOK)
      .Type(kPasswordEntry, "also wrong")
      .Click(kPasswordOK)
      .Type(kPasswordEntry, "secret")
      .Click(kPasswordOK);
  ASSERT_EQ(PickUser(), 0);
  EXPECT_STREQ(CurrentUser.header.name, "Jo");
  EXPECT_EQ(CurrentUser.header.access, 2);
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_EQ(script.boxes[0].text, "Incorrect password.");
  ASSERT_EQ(gWaits.size(), 2u);
  EXPECT_GT(gWaits[1], gWaits[0]);  // each failure waits longer
  std::string file = ReadRaw("USERS\\JO\\USER.VDN");
  EXPECT_EQ(file.size(), 55u + kPasswordBlockSize);
  EXPECT_EQ(file.find("Secret"), std::string::npos);
  // The copy supplies the volume and folder; reading the header again makes the check below use
  // what is on disk and not what the login left in memory.
  UserRecord again = CurrentUser;
  ASSERT_EQ(ReadUserHeader(&again), 0);
  EXPECT_EQ(CheckUserPassword(again, "SECRET", nullptr), 1);
}

TEST_F(UsersTest, UserWithoutPasswordIsNeverAsked) {
  MakeUser("USERS", "");
  // No USER.VDN is written in the program folder here, so there is no administrator row and Al is
  // row 0.
  MakeUser("USERS\\AL", LegacyUserFile("Al", "", 1));
  AlertScript script;
  script.Dialog(kLoginDialog).Select(kLoginList, 0).Click(kLoginLogin);
  ASSERT_EQ(PickUser(), 0);
  EXPECT_STREQ(CurrentUser.header.name, "Al");
  // Only the login dialog opened, so no password was asked for.
  EXPECT_EQ(script.dialogs.size(), 1u);
}

TEST_F(UsersTest, CancelledLoginLeavesNoUser) {
  MakeUser("USERS", "");
  MakeUser("USERS\\JO", LegacyUserFile("Jo", "pw", 2));
  AlertScript script;
  // The password dialog's Cancel keeps the login open; its own Cancel ends it.
  script.Dialog(kLoginDialog).Select(kLoginList, 0).Click(kLoginLogin).Click(kLoginCancel);
  script.Dialog(kPasswordDialog).Click(kPasswordCancel);
  EXPECT_EQ(PickUser(), -1);
  EXPECT_STREQ(CurrentUser.header.name, "User");
}

// BeginAdministration() makes the USERS folder, the administrator's file and Guest in one call,
// without a dialog. Later tests start from it and add their own users below USERS.
TEST_F(UsersTest, BeginAdministrationMakesTheGuestUser) {
  ASSERT_EQ(BeginAdministration(), 0);
  std::string guest = ReadRaw("USERS\\GUEST\\USER.VDN");
  ASSERT_EQ(guest.size(), 55u);  // no password: no hash block
  EXPECT_EQ(guest.substr(0, 6), std::string("Guest\0", 6));
  EXPECT_EQ(guest[32], '\0');
  EXPECT_EQ((u8)guest[49], 1);
  AlertScript script;
  // Rows: Administrator, Guest. The guest logs in without a password.
  script.Dialog(kLoginDialog).Select(kLoginList, 1).Click(kLoginLogin);
  ASSERT_EQ(PickUser(), 0);
  EXPECT_STREQ(CurrentUser.header.name, "Guest");
  EXPECT_EQ(UserAccess(), 1);
}

// The folder name records the mode: USERS while administration is on, USERSX once it is stopped.
// With neither folder Administrate() shows the begin alert, with USERSX the resume alert. The
// access level follows the mode: 3 for the logged-in administrator, 2 in single-user mode after
// the stop, 3 again after resuming.
TEST_F(UsersTest, AdministrationBeginsStopsAndResumes) {
  {
    AlertScript script;
    script.Dialog(kBeginAdministrationAlert).Click(kAdministrationAlertContinue);
    script.Dialog(kPasswordDialog).Type(kPasswordEntry, "admin").Click(kPasswordOK);
    script.Dialog(kAdministratorDialog).Click(kAdministratorDone);
    ASSERT_EQ(Administrate(), 0);
  }
  EXPECT_TRUE(Exists("USERS\\GUEST\\USER.VDN"));
  EXPECT_EQ(UserAccess(), 3);
  EXPECT_EQ(ReadRaw("USER.VDN").size(), 55u + kPasswordBlockSize);
  {
    AlertScript script;
    // The administrator is still logged in from the first block, so no alert or password comes
    // before the dialog.
    script.Dialog(kAdministratorDialog).Click(kAdministratorStop);
    script.Dialog(kStopAdministrationAlert).Click(kStopAdministrationContinue);
    ASSERT_EQ(Administrate(), 0);
  }
  EXPECT_FALSE(Exists("USERS"));
  EXPECT_TRUE(Exists("USERSX\\GUEST\\USER.VDN"));
  EXPECT_EQ(UserAccess(), 2);
  SetSingleUser();  // the next run
  {
    AlertScript script;
    script.Dialog(kResumeAdministrationAlert).Click(kAdministrationAlertContinue);
    // The administrator's file lies in the program folder, outside USERS, so its password outlasts
    // the renaming.
    script.Dialog(kPasswordDialog).Type(kPasswordEntry, "admin").Click(kPasswordOK);
    script.Dialog(kAdministratorDialog).Click(kAdministratorDone);
    ASSERT_EQ(Administrate(), 0);
  }
  EXPECT_TRUE(Exists("USERS\\GUEST\\USER.VDN"));
  EXPECT_FALSE(Exists("USERSX"));
  EXPECT_EQ(UserAccess(), 3);
}

TEST_F(UsersTest, AdministrateRefusesAnOrdinaryUser) {
  MakeUser("USERS", "");
  MakeUser("USERS\\JO", LegacyUserFile("Jo", "", 2));
  // Puts the current user in Jo's folder, as a login would, but without any dialog. The refusal
  // must then come as a box before the administrator dialog opens.
  EditCurrentUser().folder = FolderRefOf("USERS\\JO\\");
  AlertScript script;
  EXPECT_EQ(Administrate(), -1);
  EXPECT_EQ(script.dialogs.size(), 0u);
  ASSERT_EQ(script.boxes.size(), 1u);
}

TEST_F(UsersTest, NewUserNamedLikeAnotherIsRefusedAndTheFolderNameIsConfined) {
  ASSERT_EQ(BeginAdministration(), 0);
  // Raises the access directly, so that Administrate() opens its dialog without a login.
  EditCurrentUser().header.access = 3;
  AlertScript script;
  script.Dialog(kAdministratorDialog)
      .Click(kAdministratorNewUser)
      .Click(kAdministratorNewUser)
      .Click(kAdministratorDone);
  // The first New User click: "guest" clashes with Guest whatever the case, and the settings
  // dialog stays open for another name. The second name is accepted, but its folder must stay
  // below USERS.
  script.Dialog(kUserSettingsDialog)
      .Type(kUserSettingsName, "guest")
      .Click(kUserSettingsOK)
      .Type(kUserSettingsName, "..\\Evil")
      .Type(kUserSettingsPassword, "pw")
      .Click(kUserSettingsOK);
  // CON is a Windows device name, yet the user must still get a folder. Guest and the two new
  // users make the three entries counted below.
  script.Dialog(kUserSettingsDialog).Type(kUserSettingsName, "CON").Click(kUserSettingsOK);
  ASSERT_EQ(Administrate(), 0);
  ASSERT_GE(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "A user with that name already exists.");
  std::vector<std::string> users = Listing("USERS\\");
  ASSERT_EQ(users.size(), 3u) << users.size();
  for (const std::string& n : users) EXPECT_EQ(n.find(".."), std::string::npos) << n;
  // Seen from USERS, "..\Evil" would be a folder Evil in the program folder, so it is looked for
  // there.
  EXPECT_FALSE(Exists("Evil"));
}

}  // namespace

namespace {

TEST_F(UsersTest, EveryUserOfTheSortedListHoldsItsNameWhateverTheCase) {
  ASSERT_EQ(BeginAdministration(), 0);
  MakeUser("USERS\\ZOE", LegacyUserFile("Zoe", "", 2));
  MakeUser("USERS\\JO", LegacyUserFile("Jo", "", 2));
  AlertScript script;
  Handle list = MakeUserList("test");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(UserListCount(list), 4);
  EXPECT_STREQ(UserListAt(list, 0)->header.name, "Administrator");
  EXPECT_STREQ(UserListAt(list, 3)->header.name, "Zoe");
  // The cases take the first, middle and last names of the list in differing letter case. "Admin"
  // and "Zoey" show that neither a shorter nor a longer text counts as a match: whole names are
  // compared.
  const struct {
    const char* name;
    i32 taken;
  } cases[] = {{"Administrator", 1}, {"administrator", 1}, {"GUEST", 1}, {"jo", 1}, {"Zoe", 1},
               {"Admin", 0},         {"Joe", 0},           {"Zoey", 0},  {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(IsUserNameTaken(list, c.name), c.taken) << c.name;
  DisposeHandle(list);
  // A null list holds no users, so no name is taken.
  EXPECT_EQ(IsUserNameTaken(nullptr, "Guest"), 0);
}

// An ordinary user's folder follows the name, so Jo's becomes Joe. The administrator's folder is
// the program folder itself, which holds USERS and everything else, so the settings may change
// that user's password but must not rename anything.
TEST_F(UsersTest, SettingsRenameAUsersFolderButNeverTheProgramFolder) {
  ASSERT_EQ(BeginAdministration(), 0);
  MakeUser("USERS\\JO", LegacyUserFile("Jo", "", 2));
  EditCurrentUser().header.access = 3;
  AlertScript script;
  // Rows: Administrator, Guest, Jo.
  script.Dialog(kAdministratorDialog)
      .Select(kAdministratorList, 0)
      .Click(kAdministratorSettings)
      .Select(kAdministratorList, 2)
      .Click(kAdministratorSettings)
      .Click(kAdministratorDone);
  script.Dialog(kAdminSettingsDialog)
      .Type(kUserSettingsPassword, "newpw")
      .Click(kUserSettingsOK);  // the name item is disabled
  script.Dialog(kUserSettingsDialog).Type(kUserSettingsName, "Joe").Click(kUserSettingsOK);
  ASSERT_EQ(Administrate(), 0);
  EXPECT_TRUE(Exists("USER.VDN"));  // the program folder is where it was
  EXPECT_STREQ(CurrentUser.header.name, "Administrator");
  EXPECT_EQ(UserAccess(), 3);
  // The new password has to reach the user in memory as well as the file, since the administrator
  // stays logged in.
  EXPECT_EQ(CheckUserPassword(CurrentUser, "newpw", nullptr), 1);
  EXPECT_TRUE(Exists("USERS\\Joe\\USER.VDN"));
  EXPECT_EQ(ReadRaw("USERS\\Joe\\USER.VDN").substr(0, 4), std::string("Joe\0", 4));
}

}  // namespace

namespace {

// A hash block may ask for a few times the program's own rounds, no more:
// one wrong password against a crafted USER.VDN must not hold the program.
TEST(PasswordHashBlock, IterationCountsBeyondASmallMultipleAreRefused) {
  // The limit is inclusive: four times the program's own count passes, one more does not. Zero
  // rounds are refused as well. 0xFFFFFFFF guards the comparison's type, as it reads as -1 when
  // signed and would then slip below the upper limit.
  const struct {
    uint32_t iterations;
    i32 accepted;
  } cases[] = {
      {0, 0},
      {1, 1},
      {kPasswordIterations, 1},
      {4 * kPasswordIterations, 1},
      {4 * kPasswordIterations + 1, 0},
      {10000000, 0},
      {0xFFFFFFFFu, 0},
  };
  for (const auto& c : cases) {
    PasswordHash h = {};
    h.present = 1;
    h.iterations = c.iterations;
    uint8_t block[kPasswordBlockSize];
    PasswordHashToDisk(h, block);
    PasswordHash back;
    EXPECT_EQ(PasswordHashFromDisk(block, kPasswordBlockSize, &back) == 0, c.accepted != 0) << c.iterations;
    // A refused block must also leave present at 0, so that the result does not look like a usable
    // hash.
    EXPECT_EQ(back.present, c.accepted) << c.iterations;
  }
}

// A map or user named like a device gets a folder the volume can make.
TEST_F(UsersTest, UsersNamedLikeDevicesGetFoldersTheVolumeCanMake) {
  for (const char* name : {"LPT0", "COM0", "CLOCK$"}) {
    // dircreate() writes the name it really used back into this buffer, so it needs room for a
    // name longer than the one asked for. A string literal could not be passed.
    char made[64];
    snprintf(made, sizeof made, "%s", name);
    DirRef created = kNoDirRef;
    EXPECT_EQ(dircreate(ProgramVolume(), Dir(), made, &created), 0) << name;
    EXPECT_NE(created, kNoDirRef) << name;
    EXPECT_NE(std::string(made), name) << "the folder is not named as the device";
  }
}

}  // namespace

namespace {

// The typed-text timer of the list dialogs runs out between openings.
void LetTypedTextRunOut(HWND) { Sleep(GetDoubleClickTime() + 100); }

// Typing in the login selects the first user whose name sorts at or after
// the typed text; Login then takes that user (none of them has a password).
TEST_F(UsersTest, TypingInTheLoginSelectsTheUserByName) {
  ASSERT_EQ(BeginAdministration(), 0);  // Administrator (with a password) and Guest
  MakeUser("USERS\\AL", LegacyUserFile("Al", "", 1));
  MakeUser("USERS\\JO", LegacyUserFile("Jo", "", 2));
  MakeUser("USERS\\ZOE", LegacyUserFile("Zoe", "", 2));
  // Rows: Administrator, Al, Guest, Jo, Zoe.
  const struct {
    const char* typed;
    const char* user;
  } cases[] = {{"al", "Al"}, {"g", "Guest"}, {"b", "Guest"}, {"JO", "Jo"}, {"k", "Zoe"}, {"zz", "Zoe"}};
  // "b" matches no name and goes to Guest, the next one in order; "k" goes on to Zoe in the same
  // way. "zz" sorts behind every name and stays on the last row.
  for (const auto& c : cases) {
    // Drops the user of the case before, so that a stale name cannot satisfy the check.
    SetSingleUser();
    AlertScript script;
    DialogAnswers& login = script.Dialog(kLoginDialog);
    // Without this pause the new letters would be added to those of the case before: "g" typed
    // soon after "al" would search for "alg".
    login.Call(LetTypedTextRunOut);
    for (const char* p = c.typed; *p; ++p) login.Char(*p);
    login.Click(kLoginLogin);
    ASSERT_EQ(PickUser(), 0) << c.typed;
    EXPECT_STREQ(CurrentUser.header.name, c.user) << c.typed;
    EXPECT_EQ(script.dialogs.size(), 1u) << c.typed << ": no password asked";
  }
}

// Each row of the login and of the administrator dialog shows its user's
// name; the administrator's rows show the permission in their own column,
// "Browse" wider than "Edit" whatever the font.
TEST_F(UsersTest, LoginAndAdministratorRowsShowTheirUsers) {
  ASSERT_EQ(BeginAdministration(), 0);
  MakeUser("USERS\\JO", LegacyUserFile("Jo", "", 2));
  // Rows: Administrator (3), Guest (1), Jo (2).
  ListShot login;
  {
    AlertScript script;
    // The list can only be pictured while its dialog is open, so the shot is taken between two
    // scripted steps and examined after the dialog has closed.
    script.Dialog(kLoginDialog)
        .Call([&](HWND d) { login = ShootList(d, kLoginList, {}); })
        .Click(kLoginCancel);
    EXPECT_EQ(PickUser(), -1);
  }
  ASSERT_TRUE(login.taken);
  for (int row = 0; row < 3; ++row)
    EXPECT_FALSE(login.Runs(row, 0, login.picture.width).empty()) << "login row " << row;
  EXPECT_TRUE(login.Runs(3, 0, login.picture.width).empty()) << "three users, three rows";

  EditCurrentUser().header.access = 3;
  ListShot admin;
  {
    AlertScript script;
    script.Dialog(kAdministratorDialog)
        .Call([&](HWND d) {
          admin = ShootList(d, kAdministratorList, {kAdministratorNameColumn, kAdministratorAccessColumn});
        })
        .Click(kAdministratorDone);
    ASSERT_EQ(Administrate(), 0);
  }
  ASSERT_TRUE(admin.taken);
  ASSERT_EQ(admin.columns.size(), 2u);
  int width[3] = {0, 0, 0};
  for (int row = 0; row < 3; ++row) {
    EXPECT_FALSE(admin.Runs(row, admin.columns[0], admin.columns[1]).empty()) << "name, row " << row;
    // The second column reaches to the right edge of the picture. Its text is measured from the
    // first run's left to the last run's right, so gaps between letters do not matter.
    std::vector<InkRun> access = admin.Runs(row, admin.columns[1], admin.picture.width);
    ASSERT_FALSE(access.empty()) << "permission, row " << row;
    width[row] = access.back().right - access.front().left;
  }
  EXPECT_TRUE(admin.Runs(3, 0, admin.picture.width).empty()) << "three users, three rows";
  EXPECT_EQ(width[0], width[2]) << "Administrator and Jo both read Edit";
  EXPECT_GT(width[1], width[0]) << "Guest reads Browse";
}

}  // namespace
