#pragma once

// Opening a file, a web address or a mail link with the desktop's associated program.

#include <QString>

#include <functional>

// True for a file the desktop would run rather than show: a regular file with an execute
// permission bit, or one whose name (or the name of the file a link points to) ends in an
// extension of programs, scripts, installers or desktop launchers (.exe, .sh, .desktop, ...),
// compared without regard to case.
bool IsExecutableTarget(const QString& fileName);

// Asked before a file that IsExecutableTarget names is handed to the desktop; true lets it run.
using ConfirmLaunch = std::function<bool(const QString& fileName)>;

// Opens an http, https, ftp or mailto address, or a local file (a path or a file: address),
// with the desktop. Files and addresses from the database or the network are opened, never run:
// an executable target is opened only when confirm is given and answers true; other address
// schemes are refused. False when refused or when the desktop could not open it.
bool ShellOpen(const QString& target, const ConfirmLaunch& confirm = {});
