-- Nell keeps the first house, the library, and the city's records.

local talk = Conversation()
local start = talk:Create_Root("Quietly, please, this is the library. I am Nell, and these shelves hold every record the city ever kept.")
-- Reaching the bail ends the talk at once, so nothing it says is ever shown: the farewell
-- is a node of its own, answered by leaving.
local bye = talk:Create_Bail("")
local back = talk:Create_Loopback("Is there something else you wish to look up?")

local history = talk:Expand(start, "How old is the city?",
    "Older than the records. The first page I have speaks of five houses around a square, just as they stand today.")
local builders = talk:Expand(history, "Who built the five houses?",
    "Five families, one house each. Their names are worn off the doors, but every house still has someone keeping it.")
local keepers = talk:Expand(builders, "Who keeps them now?",
    "Myself here in the library, Bram the old soldier at the inn, Oskar who sweeps the house, Wendel the trader at the shop and Tamsin the healer in the hall. Visit them all, if you have the time.")
talk:Add_LB(keepers, "Let me ask something else.", back)
talk:Add_LB(builders, "Let me ask something else.", back)
talk:Add_LB(history, "Let me ask something else.", back)

local farewell = talk:Expand(start, "Sorry to disturb you.", "Mind the dust on your way out.")
talk:Add_LB(farewell, "Leave.", bye)

talk:Do_Conversation()
