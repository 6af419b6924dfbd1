' Loads a form from its description file, reads and changes captions through the control
' routines, fills a list box from a text file and reads its items back, then prints the tree.
Load "forms_example.frm"
? "form     "; CGETCTLCAPTION(Orders); " ("; CGETCTLTAG(Orders); ")"
? "button   "; CGETCTLNAMEINDEX(Orders!Action(1)); " "; CGETCTLCAPTION(Orders!Action(1))
? "text     "; CGETCTLTEXT(Orders!Customer); " in field "; CGETCTLDATAFIELD(Orders!Customer)
? "frame    "; CGETCTLCONTAINER(Orders!Cities); " of "; CGETCTLFORM(Orders!Cities)

' The CTL routines take the control; the plain ones its window handle.
status = CSETCTLCAPTION(Orders!Action(0), "&Save")
? "changed  "; CGETCAPTION(Orders!Action(0).hWnd)
If CGETHWND(Orders!Status) <> Orders!Status.hWnd Then Error "two handles for one control"
' Properties can also be read and set by name.
Orders!Action(1).Caption = "&Quit"
? "renamed  "; Orders!Action(1).Caption; " "; CGETCTLCAPTION(Orders!Action(1))

' Show the wait label and disable the form, then undo it.
? "disabled "; CDISABLEFI(Orders!Status); CISFORMENABLED(Orders.hWnd); Orders!Status.Visible
? "enabled  "; CENABLEFI(Orders!Status); CISFORMENABLED(Orders.hWnd); Orders!Status.Visible

' Each line of the file becomes an item of the list box.
If CFILETOLISTBOX(Orders!Cities.hWnd, "forms_items.txt") = 0 Then Error "the list was not filled"
? "cities   "; Orders!Cities.ListCount; ": "; Orders!Cities.List(0); ", "; Orders!Cities.List(3)
DoEvents
Forms Orders
Unload Orders
