-- Ilsa, the guide who waits by the city's arrival square. She teaches a new player the controls
-- and remembers how often they came back (the Lua state lives for the whole run).

city_guide_visits = (city_guide_visits or 0) + 1

local greeting
if city_guide_visits == 1 then
    greeting = "Welcome to the city, traveller! I am Ilsa, the guide. Ask me anything about getting by here."
else
    greeting = "Back in the city? That makes " .. city_guide_visits .. " visits. What shall I explain this time?"
end

local talk = Conversation()
local start = talk:Create_Root(greeting)
-- Reaching the bail ends the talk at once, so nothing it says is ever shown: the farewell
-- is a node of its own, answered by leaving.
local bye = talk:Create_Bail("")
local back = talk:Create_Loopback("What else would you like to know?")

-- Walking.
local walking = talk:Expand(start, "How do I get around?",
    "Click the right mouse button where you want to go and you walk there. Keep it held down and you follow the pointer.")
local places = talk:Expand(walking, "Where is there to go?",
    "Five houses stand around the city. Walk through a door to go in. Every house has a keeper who can tell you more.")
talk:Add_LB(places, "Let me ask something else.", back)
local farewell = talk:Expand(places, "Thanks, goodbye.", "Safe roads, traveller.")
talk:Add_LB(farewell, "Leave.", bye)
talk:Add_LB(walking, "Let me ask something else.", back)

-- Fighting, three levels deep: firing, weapons, targets.
local fighting = talk:Expand(start, "How do I fight?",
    "Click the left mouse button to fire at the pointer. Hold it down and you keep firing as fast as your weapon allows.")
local weapons = talk:Expand(fighting, "Can I change weapons?",
    "Press c to switch between the gun, the burst gun and the rocket launcher. The same key picks the person you stand next to.")
local targets = talk:Expand(weapons, "How do I pick a target?",
    "Press x to mark one of the players near you as your target. Hold z and you fire at your target on your own.")
talk:Add_LB(targets, "Let me ask something else.", back)
talk:Add_LB(targets, "Thanks, goodbye.", farewell)
talk:Add_LB(weapons, "Let me ask something else.", back)
talk:Add_LB(fighting, "Let me ask something else.", back)

-- Talking and chatting.
local talking = talk:Expand(start, "How do I talk to people?",
    "Stand near someone and press c until the marker is over them, then press t. Answer with 1, 2 or 3; q or t ends the talk.")
local chat = talk:Expand(talking, "And the chat below?",
    "Press t to start typing a chat line and Return to send it; Escape clears it. Keys 1 and 2 scroll the chat to older and newer lines.")
talk:Add_LB(chat, "Let me ask something else.", back)
talk:Add_LB(chat, "Thanks, goodbye.", farewell)
talk:Add_LB(talking, "Let me ask something else.", back)

talk:Do_Conversation()
