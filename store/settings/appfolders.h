#pragma once
// The program's own folders on Linux: the program folder (the executable's folder, possibly
// read-only) and the per-user folder $HOME/.tavlund, where the files the program writes beside
// itself (page header and footer texts, the XML call log) and the copied help files live.
// Tests point both at folders of their own.
#include <string>

namespace lyro {

// The folder of the running program file, with a trailing "/".
std::string ProgramFolder();
// $HOME/.tavlund without a trailing separator (the current folder's ".tavlund" when HOME is
// unset or empty). The folder is not created here.
std::string UserFolder();

// A file the program keeps beside itself: the user folder's copy when it exists, else the
// program folder's (also when neither exists).
std::string UserFileForRead(const std::string& name);
// Where such a file is written: always the user folder (created when missing).
std::string UserFileForWrite(const std::string& name);

// Test overrides; an empty text restores the real folder.
void SetProgramFolderForTesting(const std::string& folder);
void SetUserFolderForTesting(const std::string& folder);

}  // namespace lyro
