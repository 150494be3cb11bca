/*
 * Edits the fallback profile and the three times on a copy of the profile it was given.
 * OnInitDialog fills the controls from that copy, and OnOK reads them back, checks each time and
 * stores the result only when all pass. The caller reads Profile() after DoModal has returned
 * IDOK.
 */
#include "links/ComputerLinkOptionsDialog.h"

#include <cwchar>

#include "links/CorrectionProfileCheck.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

// The whole number of the field; -1 when it is not one (the range check then refuses it).
int SecondsOf(const CEdit& field) {
  const std::wstring text = field.GetWindowText();
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.c_str(), &end, 10);
  // The number must run to the end of the text: "12x" stops at the x and gives -1, as does an
  // empty field. The upper bound keeps the cast to int from overflowing.
  if (text.empty() || end == text.c_str() || *end != L'\0' || value < 0 || value > 1000000) return -1;
  return static_cast<int>(value);
}

}  // namespace

CComputerLinkOptionsDialog::CComputerLinkOptionsDialog(const links::CorrectionProfile& profile,
                                                       std::vector<std::string> others, CWnd* parent)
    : CDialog(IDD_COMPUTER_LINK_OPTIONS, parent), profile_(profile), others_(std::move(others)) {
  AttachControl(IDC_CLO_FALLBACK, fallback_);
  AttachControl(IDC_CLO_FALLBACK_AFTER, fallbackAfter_);
  AttachControl(IDC_CLO_GGA_INTERVAL, ggaInterval_);
  AttachControl(IDC_CLO_NO_DATA, noData_);
}

BOOL CComputerLinkOptionsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // "No fallback" is always item 0; OnOK relies on this when it takes only indexes above 0 as
  // names.
  fallback_.AddString(resources::String(IDS_CL_NO_FALLBACK));
  fallback_.SetCurSel(0);
  for (const std::string& name : others_) {
    if (name == profile_.name) continue;  // a profile is no fallback of itself
    const int index = fallback_.AddString(platform::Utf8ToWide(name));
    // A fallback that is no longer among the saved names leaves item 0 selected, so OK then clears
    // it.
    if (name == profile_.fallback) fallback_.SetCurSel(index);
  }
  for (CEdit* field : {&fallbackAfter_, &ggaInterval_, &noData_}) field->LimitText(5);
  fallbackAfter_.SetWindowText(std::to_wstring(profile_.fallbackSeconds));
  ggaInterval_.SetWindowText(std::to_wstring(profile_.ggaIntervalSeconds));
  noData_.SetWindowText(std::to_wstring(profile_.noDataSeconds));
  return TRUE;
}

void CComputerLinkOptionsDialog::OnOK() {
  // Ties a field to its name in the message and to the value it sets, so one loop checks all
  // three.
  struct Field {
    const CEdit& edit;
    int nameId;
    int* target;
  };
  // Works on a copy: if the second time is refused, the first one already written does not reach
  // profile_.
  links::CorrectionProfile p = profile_;
  const Field fields[] = {{fallbackAfter_, IDS_CL_FIELD_FALLBACK_AFTER, &p.fallbackSeconds},
                          {ggaInterval_, IDS_CL_FIELD_GGA_INTERVAL, &p.ggaIntervalSeconds},
                          {noData_, IDS_CL_FIELD_NO_DATA, &p.noDataSeconds}};
  for (const Field& f : fields) {
    const int seconds = SecondsOf(f.edit);
    if (auto problem = links::SecondsProblem(f.nameId, seconds)) {
      AfxMessageBox(*problem, MB_OK | MB_ICONEXCLAMATION);
      // Returning without CDialog::OnOK keeps the dialog open for a correction.
      return;
    }
    *f.target = seconds;
  }
  const int chosen = fallback_.GetCurSel();
  p.fallback = chosen > 0 ? platform::WideToUtf8(fallback_.GetLBText(chosen)) : std::string();
  profile_ = p;
  CDialog::OnOK();
}
