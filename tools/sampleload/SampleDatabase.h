// The sample installation's game database as the start-up loads it: every list of
// "Data\DB\" read on a thread of its own, the names of its records from their text
// dictionary, and a downloadable pack added to and removed from the registered lists.
#pragma once

class TextDictionarySet;

// Prints what was loaded; every file that could not be read is counted by SampleReport.
void ShowDatabase(TextDictionarySet& texts);
