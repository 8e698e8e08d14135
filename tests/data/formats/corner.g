# A corner
: rows
2
1
: columns
2
1
