#pragma once

class Dataset;

// After a municipality is chosen in a lookup over the municipalities list
// (form_DB->Table8, left on the chosen row): copies its postal code and
// province, and its name when asked, into the target row. A value the
// municipality lacks keeps what the row holds.
void CopyChosenMunicipality(Dataset& target, bool withName = false);
