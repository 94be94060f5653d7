-- Bram keeps the second house, the inn. An old soldier who knows the three weapons well.

local talk = Conversation()
local start = talk:Create_Root("Bram's the name. I kept watch on the city walls for thirty winters before I got this inn.")
-- Reaching the bail ends the talk at once, so nothing it says is ever shown: the farewell
-- is a node of its own, answered by leaving.
local bye = talk:Create_Bail("")
local back = talk:Create_Loopback("Anything else, youngster?")

local weapons = talk:Expand(start, "Which weapon is best?",
    "Depends on the fight. The gun is steady, the burst gun throws three bullets at once, and the rocket hits hardest of all.")
local rockets = talk:Expand(weapons, "Tell me about the rocket.",
    "It flies slower than a bullet and bursts when it hits a wall. Slow to reload, so make every one count.")
talk:Add_LB(rockets, "Let me ask something else.", back)
talk:Add_LB(weapons, "Let me ask something else.", back)

local walls = talk:Expand(start, "Why did you leave the walls?",
    "My knees left first, the rest of me followed. Now the young ones keep the watch.")
talk:Add_LB(walls, "Let me ask something else.", back)

local farewell = talk:Expand(start, "Goodbye, Bram.", "Keep your head down out there.")
talk:Add_LB(farewell, "Leave.", bye)

talk:Do_Conversation()
