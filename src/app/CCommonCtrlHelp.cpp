// CCommonCtrl: the help dialog, which the table screen's dialogs open, place and close.
#include "app/CCommonCtrl.h"

void CCommonCtrl::CreateHelpDlg(bool force) { dialogs_->CreateHelpDlg(force); }

void CCommonCtrl::DestroyHelpDlg() { dialogs_->DestroyHelpDlg(); }

void CCommonCtrl::HelpDlgResize() { dialogs_->HelpDlgResize(); }
