// The analysis data file (the model's records with internal node numbers) and the node
// number map file, written from a model file.
#pragma once

#include <string>

#include "model/text_file.h"
#include "model/value_stream.h"
#include "reorder/reorder_state.h"

namespace kvx::reorder {

// NEW(n) for a node reference (n = 0 gives 0); beyond the table ends in the error stop 9.
int NewNumber(const ReorderState& s, int n);
// SGN(n) * NEW(|n|): range ends and prescribed displacement nodes keep their sign.
int SignedNewNumber(const ReorderState& s, int n);
// A member angle: -n names reference node n and becomes -NEW(n); 0 or more is copied.
float NewMemberAngle(const ReorderState& s, float angle);

// Frame name, counts and the node, material, section and member records into the tables
// under their numbers (numbers appended to the file-order lists); the old band width.
void ReadStructureTables(ValueStream& in, ReorderState& s);
// The same records from the tables in file order with internal node numbers; the new band
// width over the members.
void WriteStructureTables(TextFileWriter& out, ReorderState& s);
// Every further record of the model file, one at a time, with its node references
// renumbered: elastic supports, inclined nodes, load control, load-case sections,
// combination sections.
void CopyRemainingRecords(ValueStream& in, TextFileWriter& out, ReorderState& s);
// One line "i,NEW(i)" per user node number 1..node count.
void WriteNodeNumberMap(TextFileWriter& out, const ReorderState& s);

} // namespace kvx::reorder
