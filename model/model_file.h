// The model file's record sequence (also the load-case work file and, with internal node
// numbers, the analysis data file): readers and writers of single records, of each section
// and of a whole model.
#pragma once

#include <string>
#include <vector>

#include "model/model_data.h"
#include "model/text_file.h"
#include "model/value_stream.h"

namespace kvx {

// A count read from a file: rounded like any integer item; one above the capacity of its
// table ends in the error stop 9 before any of its records is read.
int ReadCount(ValueStream& in, int capacity);
// The same check of a count read before: above the capacity is the error stop 9.
void CheckCount(const ValueStream& in, int count, int capacity);

// One record each, items in file order.
void ReadRecord(ValueStream& in, NodeRecord& r);
void ReadRecord(ValueStream& in, MaterialRecord& r);
void ReadRecord(ValueStream& in, SectionRecord& r);
void ReadRecord(ValueStream& in, MemberRecord& r);
void ReadRecord(ValueStream& in, AnalysisMemberRecord& r);
void ReadRecord(ValueStream& in, ElasticSupportRecord& r);
void ReadRecord(ValueStream& in, InclinedNodeRecord& r);
void ReadRecord(ValueStream& in, NodeLoadRecord& r);
void ReadRecord(ValueStream& in, PrescribedDisplacementRecord& r);
void ReadRecord(ValueStream& in, MemberLoadRecord& r);
void ReadRecord(ValueStream& in, TemperatureLoadRecord& r);
void ReadRecord(ValueStream& in, PrestressLoadRecord& r);
void ReadRecord(ValueStream& in, CombinationTerm& r);

void WriteRecord(TextFileWriter& out, const NodeRecord& r);
void WriteRecord(TextFileWriter& out, const MaterialRecord& r);
void WriteRecord(TextFileWriter& out, const SectionRecord& r);
void WriteRecord(TextFileWriter& out, const MemberRecord& r);
void WriteRecord(TextFileWriter& out, const ElasticSupportRecord& r);
void WriteRecord(TextFileWriter& out, const InclinedNodeRecord& r);
void WriteRecord(TextFileWriter& out, const NodeLoadRecord& r);
void WriteRecord(TextFileWriter& out, const PrescribedDisplacementRecord& r);
void WriteRecord(TextFileWriter& out, const MemberLoadRecord& r);
void WriteRecord(TextFileWriter& out, const TemperatureLoadRecord& r);
void WriteRecord(TextFileWriter& out, const PrestressLoadRecord& r);
void WriteRecord(TextFileWriter& out, const CombinationTerm& r);

// Frame name line and structure count line, as they stand (no count checked).
void ReadStructureHeader(ValueStream& in, StructureHeader& h);
void WriteStructureHeader(TextFileWriter& out, const StructureHeader& h);
// Each structure count against the capacity of its table (CheckCount); the elastic support
// count only when its records go into a table.
void CheckStructureCounts(const ValueStream& in, const StructureHeader& h,
                          bool elastic_supports = true);

// Frame name line, structure count line (checked) and the node, material, section, member,
// elastic support and inclined node records, into rows 1.. of their tables.
void ReadStructure(ValueStream& in, ModelData& model);
void WriteStructure(TextFileWriter& out, const ModelData& model);

// Load case count, combination count, influence-line value.
void ReadLoadControl(ValueStream& in, ModelData& model);
void WriteLoadControl(TextFileWriter& out, const ModelData& model);

// One load-case section: the name line into load_case_names(c), the load count line and the
// five record groups into the current load case (rows beyond the new counts keep what they
// held). The writer writes name c and the current load case.
void ReadLoadCaseSection(ValueStream& file, ModelData& model, int c);
void WriteLoadCaseSection(TextFileWriter& file, const ModelData& model, int c);
// The same section from a name and a load case of the caller's.
void ReadLoadCaseSection(ValueStream& file, std::string& name, LoadCase& load_case);
void WriteLoadCaseSection(TextFileWriter& file, const std::string& name, const LoadCase& load_case);

// One combination section: name line, term count line, term records.
void ReadCombinationSection(ValueStream& in, ModelData& model, int k);
void WriteCombinationSection(TextFileWriter& out, const ModelData& model, int k);

// A whole model with every load case in memory (load_cases[c - 1] is case c; the current
// load case of data is not used).
struct WholeModel {
    ModelData data;
    std::vector<LoadCase> load_cases;
};

void ReadWholeModel(ValueStream& in, WholeModel& model);
void WriteWholeModel(TextFileWriter& out, const WholeModel& model);
// What follows the last record of a model in its file: nothing but blanks and line ends, or
// text, which no reader takes and a file written from the model does not hold.
enum class AfterLastRecord { kNothing, kText };

// The file at path; the writer goes through a temporary file and a rename.
AfterLastRecord LoadWholeModel(const std::string& path, WholeModel& model);
void SaveWholeModel(const std::string& path, const WholeModel& model);

} // namespace kvx
