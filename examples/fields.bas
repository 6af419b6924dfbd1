' Splits records into fields with the field routines: the default separator "|", any other
' separator, fields counted from the right, and counting separators.
record = "Smith|John|12 High Street|Oxford"
? "surname  "; CGET(record, 1)
? "town     "; CGET(record, 4)
? "fields  "; CCOUNT(record, "|") + 1

line = "2024-06-30;14:05;sensor 7;21.5"
? "date     "; CGETIN(line, ";", 1)
? "value   "; Val(CGETIN(line, ";", 4))
? "last     "; CGETINR(line, ";", 1)
? "before ; "; CGETINPART(line, ";", -1)

' A new default separator is shared by every later CGET.
CSETDEFAULTSEPARATOR ","
? "csv 2    "; CGET("a,b,c", 2)
CSETDEFAULTSEPARATOR "|"
If CGET("x|y", 2) <> "y" Then Error "the separator was not restored"
? "ok"
