' A guided tour of ORBELINE: run it with  orbeline examples/tour.bas
' Each section touches one family of routines; add a section when a family arrives.
' Type  orbeline  for the prompt, or  orbeline --list  for every routine and its kinds.

? "ORBELINE version "; CGETVERSION
? "----"

' == International settings (read from WIN.INI, with the defaults when it has none) ==
? "date format    "; CGETDATEFORMAT
? "hour format    "; CGETHOURFORMAT
? "date separator "; CGETDATESEPARATOR; "   time separator "; CGETTIMESEPARATOR; "   list separator "; CGETLISTSEPARATOR
? "country code   "; CGETCOUNTRYCODE; "   (a ? means WIN.INI does not say)"

' == Profile files: an entry that is missing gives the default ==
? "tour.ini says  "; CGETINI("tour", "greeting", "(no greeting yet)", "TOUR.INI")

' == The language itself ==
Dim n As Integer: n = 41: n = n + 1
? "n is"; Str$(n); ", as hex "; Hex$(n); ", and Help knows the kinds: "; Help("CGETINI")
s = "text with a tab" & Chr$(9) & "and a line end" & Chr$(13) & Chr$(10)
? "bytes that do not print are shown escaped: "; s
? "----"
? "the tour is over"
