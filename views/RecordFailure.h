#pragma once
#include <string>

#include "records/RecordsStore.h"

namespace vr {

class NoteMgr;
class UIWindowImp;

enum class RecordAction { kSave, kDelete };

// What the user is told when the records manager refused a change: that the
// record was not saved (or not deleted) and, when the database gave one, its
// reason. The editor that asked stays open with everything typed.
std::string RecordFailureText(RecordAction action, const std::string& reason);
void TellRecordFailure(UIWindowImp* parent, const NoteMgr& records, RecordAction action);
// The same, told once the message box that asked (a delete's question) has
// gone and its owner has the keyboard back, so the two boxes never overlap.
void TellRecordFailureLater(UIWindowImp* parent, const NoteMgr& records, RecordAction action);

// What the user is told once after start-up when the records file was
// damaged (where the old file was put and that a fresh one is in use) or
// could not be opened at all (locked, unreadable, not a file: the records are
// still there, but this run keeps changes in memory only). Empty when it opened.
std::string DamagedDatabaseText(const OpenResult& load);

}  // namespace vr
