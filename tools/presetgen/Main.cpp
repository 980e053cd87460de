// brimlow-presetgen: writes preset files (".aup") from a table of settings in the parameters' own
// units, in the document format the plug-in writes for a user preset.
//
//   brimlow-presetgen TABLE.csv OUTPUT_FOLDER
//
// The table: comma-separated, '#' starts a comment line. The header names the columns: "name"
// and any parameter IDs (POWER, GAIN, TONE, VOL, IGAIN, OGAIN, MIX, HQ, GATE, MODS); a parameter
// without a column gets its default. One preset per row, written to "<name>.aup".

#include "state/ParameterText.h"
#include "state/StateDocumentNames.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdio>
#include <set>

namespace
{
using namespace brimlow;

// Values stay in the parameters' own units here; presetDocument normalises them when it builds the
// document.
struct Row
{
    int line = 0;
    juce::String name;
    // Slot p belongs to parameterTable()[p], so both functions that use a Row must index it in
    // table order, not column order.
    std::array<float, numParameters> values {};
};

// Empty cells are kept: "Lead,,70" gives three cells, so later cells stay under their own column.
juce::StringArray splitCells (const juce::String& line)
{
    juce::StringArray cells;
    cells.addTokens (line, ",", {});
    cells.trim();
    return cells;
}

// The name becomes a file name in main, so separators that would lead into another folder are
// refused, as is an empty name.
bool isValidName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsAnyOf ("/\\:*?\"<>|") && name != "." && name != "..";
}

// Reads in one pass: the first line that is neither blank nor a comment is the header, later ones
// are presets. It stops at the first error, when rows may already hold earlier presets, so use
// rows only after true.
bool readTable (const juce::File& file, std::vector<Row>& rows, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no table " + file.getFullPathName();
        return false;
    }

    juce::StringArray lines;
    file.readLines (lines);

    // One entry per column in file order, holding an index into the parameter table. Empty means
    // the header has not been read yet; an accepted header has at least its name column.
    std::vector<int> columnParameter; // -1 for the name column
    std::set<juce::String> names;
    const auto& table = parameterTable();

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        const auto where = file.getFileName() + ":" + juce::String (i + 1) + ": ";
        const auto cells = splitCells (line);

        if (columnParameter.empty())
        {
            bool hasName = false;
            std::set<int> seen;
            for (const auto& cell : cells)
            {
                if (cell.equalsIgnoreCase ("name"))
                {
                    hasName = true;
                    columnParameter.push_back (-1);
                    continue;
                }
                const auto* p = findParameter (cell.toStdString());
                if (p == nullptr)
                {
                    error = where + "unknown column \"" + cell + "\" (name, " + parameterIdList() + ")";
                    return false;
                }
                // Valid only while findParameter returns a pointer into this same table.
                const int index = (int) (p - table.data());
                // Comparing indices rather than header text also catches "GAIN" beside "gain",
                // since the look-up ignores case.
                if (! seen.insert (index).second)
                {
                    error = where + "column " + cell + " appears twice";
                    return false;
                }
                columnParameter.push_back (index);
            }
            if (! hasName)
            {
                error = where + "the header has no name column";
                return false;
            }
            continue;
        }

        // Cells are matched to columns by position alone, so a row with a cell too few or too many
        // is refused.
        if (cells.size() != (int) columnParameter.size())
        {
            error = where + "expected " + juce::String ((int) columnParameter.size()) + " cells, found "
                    + juce::String (cells.size());
            return false;
        }

        Row row;
        row.line = i + 1;
        // Defaults go in first and remain for parameters without a column. An empty cell under an
        // existing column is still passed to parseValue.
        for (size_t p = 0; p < table.size(); ++p)
            row.values[p] = table[p].defaultValue;

        for (size_t c = 0; c < columnParameter.size(); ++c)
        {
            const auto& cell = cells[(int) c];
            if (columnParameter[c] < 0)
            {
                row.name = cell;
                continue;
            }
            const auto& parameter = table[(size_t) columnParameter[c]];
            std::string reason;
            if (! parseValue (parameter, cell.toStdString(), row.values[(size_t) columnParameter[c]], reason))
            {
                error = where + parameter.id + "=" + cell + ": " + reason;
                return false;
            }
        }

        // Checked after the cell loop because the name column may stand anywhere in the header.
        if (! isValidName (row.name))
        {
            error = where + "\"" + row.name + "\" cannot be a file name";
            return false;
        }
        // Lower-cased because "Lead" and "lead" would be the same file on a file system that
        // ignores case.
        if (! names.insert (row.name.toLowerCase()).second)
        {
            error = where + "the name \"" + row.name + "\" appears twice";
            return false;
        }
        rows.push_back (row);
    }

    if (rows.empty())
    {
        error = file.getFileName() + ": no presets";
        return false;
    }
    return true;
}

// The document as the plug-in's writeStateXml writes it for a user preset.
std::unique_ptr<juce::XmlElement> presetDocument (const Row& row)
{
    namespace names = brimlow::stateDocument;
    auto element = std::make_unique<juce::XmlElement> (names::tag);
    element->setAttribute (names::presetName, row.name);
    element->setAttribute (names::majorVersion, 1);
    element->setAttribute (names::minorVersion, 0);
    element->setAttribute (names::revisionVersion, 0);

    const auto& table = parameterTable();
    // Writes every parameter, including those left at their default.
    for (size_t p = 0; p < table.size(); ++p)
    {
        const auto name = juce::String (attributeName (table[p]));
        // A circuitType is stored as a whole number, the rest normalised: 70 in a range of 0 to
        // 100 becomes 0.7.
        if (table[p].kind == ValueKind::circuitType)
            element->setAttribute (name, juce::roundToInt (row.values[p]));
        else
            element->setAttribute (name, (double) normalise (table[p], row.values[p]));
    }
    return element;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: brimlow-presetgen TABLE.csv OUTPUT_FOLDER\n");
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // An absolute argument is taken as it is; a relative one starts at the working directory.
    const auto tableFile = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto folder = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));

    std::vector<Row> rows;
    juce::String error;
    // The whole table is checked before anything is written, so a bad row leaves no folder or
    // files behind.
    if (! readTable (tableFile, rows, error))
    {
        std::fprintf (stderr, "brimlow-presetgen: %s\n", error.toRawUTF8());
        return 1;
    }

    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "brimlow-presetgen: cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // A failed write ends the run, and presets written before it stay in the folder.
    for (const auto& row : rows)
    {
        const auto file = folder.getChildFile (row.name + ".aup");
        if (! presetDocument (row)->writeTo (file))
        {
            std::fprintf (stderr, "brimlow-presetgen: cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    std::printf ("%d presets in %s\n", (int) rows.size(), folder.getFullPathName().toRawUTF8());
    return 0;
}
