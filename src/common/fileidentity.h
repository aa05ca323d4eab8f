#pragma once

// Files as the file system knows them, apart from how their paths are spelled: the offline commands
// use this to make sure that nothing they write lands on what they read, and that they never wait
// forever on a pipe or a device given where a file was expected.

#include <QString>

namespace vkt {

// Whether the two paths name one file: the same device and inode where they exist (so a relative and
// an absolute spelling, a hard link, a symbolic link or another letter case on a file system that
// ignores it all count); for a path that does not exist yet, the same folder and the same name.
bool sameFile(const QString& a, const QString& b);
// A text two paths share exactly when sameFile() holds for them, for comparing many paths at once.
QString fileKey(const QString& path);

// One way to write a path, for every "is this inside the folder" and "is this the input" check: absolute,
// clean, with '/' separators and nothing left to resolve against the current folder. On Windows that
// includes the drive: a rooted path ("\Users\me") takes the current folder's drive, a drive-relative one
// ("D:x") that drive's current folder; UNC paths ("\\server\share\x") and long-path spellings
// ("\\?\C:\...") come out in the same form as any other. Nothing needs to exist, links are not followed.
QString fullPath(const QString& path);
// Whether two spellings name one place by their paths alone (letter case ignored on Windows, as its
// file systems do); for files that exist, sameFile() also sees links.
bool samePath(const QString& a, const QString& b);
// Whether `path` names an entry directly inside `folder` (not the folder itself, not deeper down).
bool liesDirectlyIn(const QString& path, const QString& folder);
// Whether `path` is `folder` or lies anywhere below it.
bool liesWithin(const QString& path, const QString& folder);

// Why `path` cannot be read as an input file (it does not exist, is a folder, or is a pipe, a device
// or a socket, which could block an open or a read forever); empty when it is a regular file.
// Nothing is opened to find out.
QString notARegularFile(const QString& path);

// Why `path` cannot be written as an output file: it exists (through any symbolic link) and is a folder,
// a pipe, a device or a socket. Every writer puts a new regular file in place by renaming it over the
// target, which would replace such a file (as root even /dev/null) instead of writing to it. Empty when
// the path is free or a regular file. Nothing is opened to find out.
QString notAnOutputFile(const QString& path);

}  // namespace vkt
