// The shell's hold on its working folder, and the database it works on.
#pragma once

#include <string>

// The working files of an examination (tav.dat, tav.RAB, tav.frm) belong to one shell at a
// time: the shell holds a lock on this file of its folder for as long as it runs, and the
// system releases it however the shell ends.
inline constexpr const char* FolderLockName = "tavmain.lck";

// The command line: "--base PATH" (or "--base=PATH") names the database; empty when not
// given. False, with problem set (UTF-8, for the terminal), for anything else.
bool ReadStartOptions(int argc, char** argv, std::string& base, std::string& problem);

// Takes the folder's lock. A second shell in the same folder is told to start in a folder of
// its own and ends; so does a shell that cannot tell, for a fault of the lock file.
void ClaimWorkingFolder();

// The database the shell works on: given on the command line, else the "base" line of
// tav.cfg, else "tav.BAZ" here. A tav.cfg that cannot be read is shown and ends the shell,
// since working on another database than the one meant would put records in the wrong place.
void ChooseBase(const std::string& given);
